// Reading the caption file as the passes do: its title line, and the walk over the lines
// after it, each stripped and classified.
#pragma once

#include "album/captionline.h"
#include "album/run.h"
#include "host/base/shortstr.h"
#include "host/services/textfile.h"
#include "util/blanks.h"

namespace album {

/// The lines of an open caption file, read with the program's statements, whose failure ends
/// the program with the I/O error report, or, for a caller that reports failures its own
/// way, with the raw ones: a failure is then left pending for IORESULT, and the file reads
/// as ended.
class CaptionLines {
  public:
    enum class Failure { ends_program, left_pending };

    CaptionLines(host::TEXTFILE &f, Failure failure) : file_(f), failure_(failure) {}
    /// True when no line is left.
    bool at_end();
    /// Reads the next line into line.
    void read(host::STRING &line);

  private:
    host::TEXTFILE &file_; // the caption file, open for reading
    Failure failure_;      // what a failure does
};

/// Reads the title line, the first line of the file, whole into title; a UTF-8 byte-order
/// mark at its start is no part of it. Errors as in's.
void read_title(CaptionLines &in, host::STRING &title);

/// Reads every line after the title into run's LINE, strips it with DEBLANK and classifies
/// it, run's LL being 0 before the first; calls visit(number, kind) with the line's number in the
/// file (the title being 1) and its kind, then sets LL for the next. Errors as in's.
template <typename Visit> void walk_lines(Run &run, CaptionLines &in, Visit &&visit) {
    host::STRING &LINE = run.LINE;
    std::int16_t &LL = run.LL;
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
