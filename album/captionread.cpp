#include "album/captionread.h"

#include "host/statements/statements.h"
#include "util/blanks.h"

#include <string_view>

namespace album {

bool CaptionLines::at_end() {
    if (failure_ == Failure::left_pending) return host::unchecked::ISEOF(file_);
    return host::ISEOF(file_);
}

void CaptionLines::read(host::STRING &line) {
    if (failure_ == Failure::left_pending) return host::unchecked::READLN(file_, line);
    host::READLN(file_, line);
}

void read_title(CaptionLines &in, host::STRING &title) {
    in.read(title);
    // A UTF-8 byte-order mark, which some editors write first, is no part of the title.
    if (std::string_view(title).starts_with("\xEF\xBB\xBF")) host::DELETE(title, 1, 3);
}

} // namespace album
