#include "album/captionread.h"

#include "host/statements/statements.h"
#include "util/blanks.h"

#include <string_view>

namespace album {

bool CaptionReader::at_end() {
    return host::ISEOF(file_);
}

void CaptionReader::read(host::STRING &line) {
    host::READLN(file_, line);
}

void CaptionReader::read_title(host::STRING &title) {
    read(title);
    // A UTF-8 byte-order mark, which some editors write first, is no part of the title.
    if (std::string_view(title).starts_with("\xEF\xBB\xBF")) host::DELETE(title, 1, 3);
}

void CaptionReader::next(CaptionLine &line) {
    read(line.text);
    util::DEBLANK(line.text);
    line.number = ++number_;
    line.kind = classify_line(ll_, line.text);
    ll_ = next_ll(ll_, line.kind, line.text);
}

} // namespace album
