// Text files: line reading and writing with the pending-error discipline of the program, over
// the files of a store: the file system, whose error numbers the operations below name, unless
// use_file_store routes them to a test double.
#pragma once

#include "host/base/filestore.h"
#include "host/base/shortstr.h"
#include "host/base/textparts.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace host {

class TEXTFILE; ///< defined below, after the operations that are its friends

/// The text-file statements without the error test: each only leaves its error pending, and
/// does nothing while one is. The program's statements are the checked forms of
/// host/statements/statements.h; these serve CLOSEFL, which runs with the error test off, and the
/// tests of the pending-error rules.
namespace unchecked {

/// Opens f's file for reading from its first line, closing it first when open; never waits.
/// Leaves 2, 3, 4, 5 (a directory) or 152 (a pipe or socket) pending on failure. A name that
/// the store's rules refuse (a link of another user on the way, a file with other names in
/// a shared folder) is not opened, and refusal(f) then says why.
void RESET(TEXTFILE &f);

/// Opens f's file for writing from empty, closing it first when open; never waits. A regular
/// file replaces the old one whole at the first FLUSH or CLOSE (and is not written at all
/// when the old one holds its bytes already), so that a failure or a kill before leaves the
/// old file as it was; the failure to make it may show only then. Leaves 3, 4,
/// 5 (a directory, or a file without write permission, even for root) or 152 (a pipe or
/// socket) pending. A name that the store's rules refuse (as RESET, and another user's file
/// in a sticky folder) is neither opened nor changed, and refusal(f) then says why.
void REWRITE(TEXTFILE &f);

/// Opens f's file for writing as REWRITE does, only when its name is free: any entry of that
/// name, a link too (dangling or not, never followed), is left untouched and leaves 80 (file
/// exists) pending, also when one appears before the commit. Other failures as REWRITE.
void create_new(TEXTFILE &f);

/// Reads the next line into line: up to LF, a CR just before it dropped, cut at 255 bytes
/// (before a well-formed UTF-8 character that the cut would split) with the rest of the line
/// skipped; empty at the end or before a Ctrl-Z at a line start. Leaves 103, 104 or a read
/// error (100) pending.
void READLN(TEXTFILE &f, STRING &line);

/// Reads the next line into line as READLN(f, line) does, and the same line uncut into whole
/// (its CR before the LF dropped too), for the readers that show long lines whole. Errors as
/// READLN(f, line).
void READLN(TEXTFILE &f, STRING &line, std::string &whole);

/// True when nothing remains to read or the next byte is Ctrl-Z (26); also true while an
/// error is pending. Leaves 103, 104 or a read error pending.
bool ISEOF(TEXTFILE &f);

/// Appends bytes to an open output file; leaves 103, 105 or a write error (101) pending.
void write_bytes(TEXTFILE &f, std::string_view bytes);

/// Writes the pieces (texts, characters, numbers) without a line end, each straight into
/// the file's buffer; errors as write_bytes.
template <Piece... A> void WRITE(TEXTFILE &f, const A &...a) {
    (put_piece([&f](std::string_view bytes) { write_bytes(f, bytes); }, a), ...);
}

/// Writes the pieces and CR LF; errors as write_bytes.
template <Piece... A> void WRITELN(TEXTFILE &f, const A &...a) {
    WRITE(f, a..., crlf);
}

/// Passes buffered output to the file, and makes a file being replaced the file of its name;
/// leaves 103, 105, a write error or the error of the replacement pending.
void FLUSH(TEXTFILE &f);

/// Flushes, commits (as FLUSH) and closes an open file; a closed one is left alone. Leaves a
/// write error pending; a file whose last write failed is dropped, and its name keeps what it
/// held.
void CLOSE(TEXTFILE &f);

/// Deletes the file bound to a closed f. Leaves 2, 3 or 5 (a directory) pending.
void ERASE(TEXTFILE &f);

/// Closes every file open for writing as CLOSE does, committing it, as the end of a run that
/// ended well does; the first failure is left pending, and the files after it are dropped.
void commit_open_files();

} // namespace unchecked

/// Binds f to name (relative to the current directory), of any length; opens nothing. No error.
void ASSIGN(TEXTFILE &f, std::string_view name);

/// The name f is bound to. No error.
const std::string &name_of(const TEXTFILE &f);

/// Why the last open of f was refused by the store's rules, which opened nothing; none when
/// it was not. No error.
Refusal refusal(const TEXTFILE &f);

/// True while f is open, for reading or for writing. No error.
bool is_open(const TEXTFILE &f);

/// What name, about to be opened for writing by a REWRITE that follows at once, leads to, in
/// the store in use: a pipe or socket, or the file of one of open, the files among them that
/// are open (the same name, or, links followed, the same file). The REWRITE takes this look
/// as its own and looks no more. No error.
WriteTarget look_for_writing(std::string_view name, std::initializer_list<const TEXTFILE *> open);

/// Routes the opens of text files to store (a test double), or back to the file system when
/// store is null; a file open already stays with the store it was opened in, which must
/// outlive it. No error.
void use_file_store(FileStore *store);

/// A text file variable: a bound name and, while open, the file of a store and a buffer,
/// reached only through the operations above. Destroying an open one closes it without a
/// commit: a file being replaced is dropped, and its name keeps what it held.
class TEXTFILE {
  public:
    TEXTFILE() = default;
    TEXTFILE(const TEXTFILE &) = delete;
    TEXTFILE &operator=(const TEXTFILE &) = delete;
    ~TEXTFILE();

  private:
    enum class Mode { closed, input, output };

    friend void unchecked::RESET(TEXTFILE &f);
    friend void unchecked::REWRITE(TEXTFILE &f);
    friend void unchecked::create_new(TEXTFILE &f);
    friend void unchecked::READLN(TEXTFILE &f, STRING &line);
    friend void unchecked::READLN(TEXTFILE &f, STRING &line, std::string &whole);
    friend bool unchecked::ISEOF(TEXTFILE &f);
    friend void unchecked::write_bytes(TEXTFILE &f, std::string_view bytes);
    friend void unchecked::FLUSH(TEXTFILE &f);
    friend void unchecked::CLOSE(TEXTFILE &f);
    friend void unchecked::ERASE(TEXTFILE &f);
    friend void unchecked::commit_open_files();
    friend void ASSIGN(TEXTFILE &f, std::string_view name);
    friend const std::string &name_of(const TEXTFILE &f);
    friend Refusal refusal(const TEXTFILE &f);
    friend bool is_open(const TEXTFILE &f);
    friend WriteTarget look_for_writing(std::string_view name,
                                        std::initializer_list<const TEXTFILE *> open);

    using Open = FileOutcome (FileStore::*)(const std::string &, FileHandle &);

    void fail(const FileOutcome &r) const;
    bool drain();
    [[gnu::noinline]] void write_through(std::string_view bytes);
    bool fill();
    void read_line(STRING &line, std::string *whole);
    bool ready(Mode want) const;
    void refuse(Mode want) const;
    void reopen(Mode mode, Open how);
    void enlist();
    void delist();

    std::string name_;                // the bound name, whole
    FileStore *store_ = nullptr;      // the store the file is open in, while open
    mutable FileHandle handle_;       // the open file; its store notes in it what it learns
    Mode mode_ = Mode::closed;        // direction while open
    Refusal refused_ = Refusal::none; // why the store refused the last open
    // Only the bytes that pos_ and end_ mark are ever read, so the buffer is not cleared: a
    // text file costs no 64 KiB of zeros when it is made.
    std::array<char, 65536> buf_; // read-ahead (input) or unwritten bytes (output)
    std::size_t pos_ = 0;         // input: next byte to hand out; output: bytes held
    std::size_t end_ = 0;         // input: bytes valid in buf_
    bool drained_ = false;        // input: the file has given its last byte
    // The files open for writing, linked through them, for the end of the run to commit.
    TEXTFILE *prev_ = nullptr; // the one opened before, while listed
    TEXTFILE *next_ = nullptr; // the one opened after, while listed
};

} // namespace host
