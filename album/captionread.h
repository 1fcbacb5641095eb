// Reading the caption file as the passes do: its title line, and the walk over the lines
// after it, each stripped and classified.
#pragma once

#include "album/captionline.h"
#include "host/shortstr.h"
#include "host/textfile.h"

#include <functional>

namespace album {

/// Where the lines of an open caption file come from, and what a failure does.
class CaptionLines {
  public:
    virtual ~CaptionLines() = default;
    /// True when no line is left.
    virtual bool at_end() = 0;
    /// Reads the next line into line.
    virtual void read(host::STRING &line) = 0;
};

/// The lines read with the program's statements: a failure ends the program with the I/O
/// error report.
class CheckedLines final : public CaptionLines {
  public:
    explicit CheckedLines(host::TEXTFILE &f) : file_(f) {}
    bool at_end() override;
    void read(host::STRING &line) override;

  private:
    host::TEXTFILE &file_; // the caption file, open for reading
};

/// The lines read with the raw statements: a failure is left pending for IORESULT, and the
/// file then reads as ended. No error of its own.
class RawLines final : public CaptionLines {
  public:
    explicit RawLines(host::TEXTFILE &f) : file_(f) {}
    bool at_end() override;
    void read(host::STRING &line) override;

  private:
    host::TEXTFILE &file_; // the caption file, open for reading
};

/// Reads the title line, the first line of the file, whole into title. Errors as in's.
void read_title(CaptionLines &in, host::STRING &title);

/// Reads every line after the title into LINE, strips it with DEBLANK and classifies it,
/// LL being 0 before the first; calls visit with the line's number in the file (the title
/// being 1) and its kind, then sets LL for the next. Errors as in's.
void walk_lines(CaptionLines &in,
                const std::function<void(long long number, LineKind kind)> &visit);

} // namespace album
