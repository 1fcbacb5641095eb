// Text files: line reading and writing with the pending-error discipline of the program.
#pragma once

#include "host/shortstr.h"
#include "host/textparts.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <sys/types.h>

namespace host {

enum class FMODE { CLOSED, INPUT, OUTPUT };

/// A text file variable: a bound name and, while open, a descriptor and a buffer.
/// Destroying an open one flushes and closes it, any failure ignored.
class TEXTFILE {
  public:
    TEXTFILE() = default;
    TEXTFILE(const TEXTFILE &) = delete;
    TEXTFILE &operator=(const TEXTFILE &) = delete;
    ~TEXTFILE();

    STRING NAME;                   // the bound name, up to 255 characters
    int FD = -1;                   // descriptor while open, else -1
    FMODE MODE = FMODE::CLOSED;    // direction while open
    std::array<char, 65536> BUF{}; // read-ahead (INPUT) or unwritten bytes (OUTPUT)
    std::size_t POS = 0;           // INPUT: next byte to hand out; OUTPUT: bytes held
    std::size_t END = 0;           // INPUT: bytes valid in BUF
    bool DRAINED = false;          // INPUT: the descriptor has given its last byte
    dev_t DEV = 0;                 // INPUT: the device of the file open
    ino_t INO = 0;                 // INPUT: its inode, with DEV what names must not replace
};

/// Binds f to name (relative to the current directory); opens nothing. No error.
void ASSIGN(TEXTFILE &f, std::string_view name);

/// Opens f's file for reading from its first line, closing it first when open; never waits.
/// Leaves 2, 3, 4, 5 (a directory) or 152 (a pipe or socket) pending on failure.
void RESET(TEXTFILE &f);

/// Creates f's file, or truncates it, for writing, closing it first when open; never waits.
/// Leaves 3, 4, 5 (a directory, or a file without write permission, even for root) or 152
/// (a pipe or socket) pending.
void REWRITE(TEXTFILE &f);

/// Reads the next line into line: up to LF, a CR just before it dropped, cut at 255 with
/// the rest of the line skipped; empty at the end or before a Ctrl-Z at a line start.
/// Leaves 103, 104 or a read error (100) pending.
void READLN(TEXTFILE &f, STRING &line);

/// True when nothing remains to read or the next byte is Ctrl-Z (26); also true while an
/// error is pending. Leaves 103, 104 or a read error pending.
bool ISEOF(TEXTFILE &f);

/// Appends bytes to an open output file; leaves 103, 105 or a write error (101) pending.
void WRITEBYTES(TEXTFILE &f, std::string_view bytes);

/// Writes the pieces (texts, characters, numbers) without a line end; errors as WRITEBYTES.
template <typename... A> void WRITE(TEXTFILE &f, const A &...a) {
    WRITEBYTES(f, TEXTOF(a...));
}

/// Writes the pieces and CR LF; errors as WRITEBYTES.
template <typename... A> void WRITELN(TEXTFILE &f, const A &...a) {
    WRITEBYTES(f, TEXTOF(a..., CRLF));
}

/// Passes buffered output to the file; leaves 103, 105 or a write error pending.
void FLUSH(TEXTFILE &f);

/// Flushes and closes an open file; a closed one is left alone. Leaves a write error pending.
void CLOSE(TEXTFILE &f);

/// True when f is open for reading and name denotes its file: the same name, or, links
/// followed, the same file. No error.
bool is_open_as(const TEXTFILE &f, std::string_view name);

/// Deletes the file bound to a closed f. Leaves 2, 3 or 5 (a directory) pending.
void ERASE(TEXTFILE &f);

} // namespace host
