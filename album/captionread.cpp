/*
 * Hands out the caption file line by line: the title first, then at_end before each next, whose
 * classification rests on the state that the line before left in ll_.
 */
#include "album/captionread.h"

#include "host/statements/statements.h"
#include "util/blanks.h"

#include <string_view>

namespace album {

bool CaptionReader::at_end() {
    return host::ISEOF(file_);
}

void CaptionReader::read(CaptionLine &line) {
    if (lines_ == Lines::cut) {
        host::READLN(file_, line.text);
        return;
    }
    host::READLN(file_, line.text, line.whole);
    line.bytes = line.whole.size();
}

void CaptionReader::read_title(CaptionLine &title) {
    read(title);
    title.number = 1;
    title.kind = LineKind::skipped;
    // A UTF-8 byte-order mark, which some editors write first, is no part of the title.
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (!std::string_view(title.text).starts_with(mark)) return;
    host::DELETE(title.text, 1, mark.size());
    // The mark must leave both copies, or whole would stay three bytes longer than text and cut()
    // would report a short title as cut.
    if (lines_ == Lines::whole) title.whole.erase(0, mark.size());
}

void CaptionReader::read_title(host::STRING &title) {
    CaptionLine line;
    read_title(line);
    title = line.text;
}

void CaptionReader::next(CaptionLine &line) {
    read(line);
    util::DEBLANK(line.text);
    // Stripped as text is, since cut() compares the two lengths; bytes keeps the count taken
    // before.
    util::DEBLANK(line.whole);
    line.number = ++number_;
    line.kind = classify_line(ll_, line.text);
    ll_ = next_ll(ll_, line.kind, line.text);
}

} // namespace album
