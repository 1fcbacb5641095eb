// The program's I/O statements on the console and on text files. Each one is followed by the
// error test of its own call site: a failure writes the I/O error report, naming the
// statement, and ends the program, so no statement can go on past an error unseen. The raw
// forms, which only leave the error pending, are host::unchecked's.
#pragma once

#include "host/base/shortstr.h"
#include "host/base/textparts.h"
#include "host/services/console.h"
#include "host/services/textfile.h"
#include "host/statements/iocheck.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace host {

/// The first piece of a console write statement, which carries the statement's site: made
/// from any piece where the statement is written. A file is no piece, so a write to a file
/// never takes this form.
class FirstPiece {
  public:
    template <Piece T> FirstPiece(const T &piece, Site at = here()) : at(at) {
        if constexpr (parts::Text<T>)
            text_ = std::string_view(piece);
        else
            put_piece(
                [this](std::string_view bytes) { held_ = bytes.copy(own_.data(), own_.size()); },
                piece);
    }

    /// The piece's bytes: a text's own, or a character's or number's held here.
    std::string_view text() const {
        return held_ > 0 ? std::string_view(own_.data(), held_) : text_;
    }

    Site at; // the statement's place in the source

  private:
    std::string_view text_;      // a text piece, which outlives the statement it is written in
    std::array<char, 24> own_{}; // a character or a number's digits
    std::size_t held_ = 0;       // bytes valid in own_; 0 for a text piece
};

/// A text file as the first argument of a write statement, with the statement's site.
struct FileAt {
    FileAt(TEXTFILE &f, Site at = here()) : file(f), at(at) {}
    TEXTFILE &file; // the file written to
    Site at;        // the statement's place in the source
};

/// Writes the pieces (texts, characters, numbers) to the console without a line end.
template <Piece... A> void WRITE(FirstPiece first, const A &...rest) {
    unchecked::console_write(text_of(first.text(), rest...));
    IOCHECK(first.at);
}

/// Writes the pieces and a line end (CR LF) to the console.
template <Piece... A> void WRITELN(FirstPiece first, const A &...rest) {
    unchecked::console_write(text_of(first.text(), rest..., crlf));
    IOCHECK(first.at);
}

/// Writes an empty line to the console.
void WRITELN(Site at = here());

/// Ends the console line unless the cursor is at the start of a line already.
void end_line(Site at = here());

/// Reads one console line with echo and Backspace, at most 254 bytes (see unchecked::READLN).
void READLN(STRING &line, Site at = here());

/// Waits for one console line and discards it.
void READLN(Site at = here());

/// Moves the cursor to column x, row y (both from 1), only on a terminal.
void GOTOXY(int x, int y, Site at = here());

/// Clears from the cursor to the end of the line, only on a terminal.
void CLREOL(Site at = here());

/// Writes the pieces to a text file without a line end, straight into its buffer.
template <Piece... A> void WRITE(FileAt f, const A &...a) {
    unchecked::WRITE(f.file, a...);
    IOCHECK(f.at);
}

/// Writes the pieces and CR LF to a text file, straight into its buffer.
template <Piece... A> void WRITELN(FileAt f, const A &...a) {
    unchecked::WRITELN(f.file, a...);
    IOCHECK(f.at);
}

/// Opens f's file for reading from its first line (see unchecked::RESET). A name that the
/// rules refuse ends the run as refuse_by_rules does.
void RESET(TEXTFILE &f, Site at = here());

/// Opens f's file for writing from empty (see unchecked::REWRITE). A name that the rules
/// refuse ends the run as refuse_by_rules does, nothing changed.
void REWRITE(TEXTFILE &f, Site at = here());

/// Opens f's file for writing as REWRITE does, only when its name is free (see
/// unchecked::create_new); returns false, with nothing opened or changed and no error, when
/// anything has that name. A name that the rules refuse ends the run as REWRITE says.
bool create_new(TEXTFILE &f, Site at = here());

/// When the rules refuse name for reading (for_writing false) or to be replaced (a link of
/// another user on the way, one that leads out of its folder, other names, another user's
/// file in a sticky folder), ends the run (status 0) with the bell and "ERROR -- NAME ", the
/// refusal's said words and " -- not used" on a line of its own; a failure of that console
/// output ends it with the error report. While failures are reported as complaints, ends it
/// with complain_of_refusal.
void refuse_by_rules(const std::string &name, bool for_writing, Site at = here());

/// Reads the next line of f into line (see unchecked::READLN).
void READLN(TEXTFILE &f, STRING &line, Site at = here());

/// Reads the next line of f into line, and uncut into whole (see unchecked::READLN).
void READLN(TEXTFILE &f, STRING &line, std::string &whole, Site at = here());

/// True when nothing remains to read in f or the next byte is Ctrl-Z.
bool ISEOF(TEXTFILE &f, Site at = here());

/// Passes f's buffered output to its file.
void FLUSH(TEXTFILE &f, Site at = here());

/// Flushes and closes an open f; a closed one is left alone.
void CLOSE(TEXTFILE &f, Site at = here());

/// Deletes the file bound to a closed f.
void ERASE(TEXTFILE &f, Site at = here());

} // namespace host
