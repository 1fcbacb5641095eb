// Reading the caption file as every pass does: its title line, then each line after it,
// stripped and classified, with its number in the file.
#pragma once

#include "album/captionline.h"
#include "host/base/shortstr.h"
#include "host/services/textfile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace album {

/// One line of the caption file after the title, as the passes take it.
struct CaptionLine {
    long long number = 1;              ///< its number in the file, the title being 1
    LineKind kind = LineKind::skipped; ///< its kind, by the state before it
    host::STRING text;                 ///< the line as read, stripped with DEBLANK
    /// The line uncut, stripped as text is, when the reader keeps whole lines; else empty.
    std::string whole;
    std::size_t bytes = 0; ///< the line's bytes as written, its line end aside, when kept whole

    /// True when the line was kept whole and its cut text lost some of it. No error.
    bool cut() const { return whole.size() > static_cast<std::size_t>(text.LENGTH()); }
};

/// Whether a reader keeps each line whole beside the cut text that the passes take.
enum class Lines { cut, whole };

/// The one reader of an open caption file: the title line, then each line after it with
/// its number, kind and text. It reads with the program's statements, whose failure ends
/// the program with the I/O error report (or the complaint, where ComplaintReports holds).
class CaptionReader {
  public:
    /// A reader of f, open for reading and not read yet, that keeps lines whole or not. Lines
    /// are cut at 255 bytes as the text files read them; only the readers that show or judge
    /// long lines keep them whole as well, since a whole line is held in memory. No error.
    explicit CaptionReader(host::TEXTFILE &f, Lines lines = Lines::cut) : file_(f), lines_(lines) {}

    /// Reads the title line, the first line of the file, into title as read, unstripped: a
    /// UTF-8 byte-order mark at its start is no part of it; its number is 1 and its kind
    /// skipped. Errors as the reader's.
    void read_title(CaptionLine &title);

    /// Reads the title line into title as read_title(CaptionLine &) does, cut. Errors as
    /// the reader's.
    void read_title(host::STRING &title);

    /// True when no line is left. The end is asked for before each line, so that a last
    /// line without a line end counts. Errors as the reader's.
    bool at_end();

    /// Reads the next line, which the caller has found there (at_end is false), into line:
    /// its number, its text stripped, and its kind given the state the lines before it left
    /// (0, a blank line's, after the title; -1 after start_page), which it then moves on.
    /// Errors as the reader's.
    void next(CaptionLine &line);

    /// Puts the classification in the state of an album page's start (-1), where empty
    /// lines are passed over. No error.
    void start_page() { ll_ = -1; }

  private:
    void read(CaptionLine &line);

    host::TEXTFILE &file_; // the caption file, open for reading
    Lines lines_;          // whether lines are kept whole too
    long long number_ = 1; // number of the last line read, the title being 1
    std::int16_t ll_ = 0;  // classification state: -1 page start, else previous length 0..255
};

} // namespace album
