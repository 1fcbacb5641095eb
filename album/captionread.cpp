#include "album/captionread.h"

#include "album/globals.h"
#include "host/statements.h"
#include "util/blanks.h"

namespace album {

bool CheckedLines::at_end() {
    return host::ISEOF(file_);
}

void CheckedLines::read(host::STRING &line) {
    host::READLN(file_, line);
}

bool RawLines::at_end() {
    return host::unchecked::ISEOF(file_);
}

void RawLines::read(host::STRING &line) {
    host::unchecked::READLN(file_, line);
}

void read_title(CaptionLines &in, host::STRING &title) {
    in.read(title);
}

void walk_lines(CaptionLines &in,
                const std::function<void(long long number, LineKind kind)> &visit) {
    LL = 0;
    // The end is asked for before each line, so that a last line without a line end counts.
    for (long long number = 2; !in.at_end(); ++number) {
        in.read(LINE);
        util::DEBLANK(LINE);
        const LineKind kind = classify_line(LL, LINE);
        visit(number, kind);
        LL = next_ll(LL, kind, LINE);
    }
}

} // namespace album
