#include "host/services/textfile.h"

#include "host/base/doscodes.h"
#include "host/base/ioresult.h"
#include "host/base/utf8char.h"
#include "host/posix/posixfiles.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace host {

namespace {
constexpr unsigned char ctrl_z = 26;
FileStore *routed = nullptr; // the store that text files open in; the file system when null
TEXTFILE *newest = nullptr;  // the last file opened for writing that is still open; the
                             // others are linked from it

FileStore &store_in_use() {
    return routed != nullptr ? *routed : file_system_files();
}
} // namespace

void TEXTFILE::fail(const FileOutcome &r) const {
    set_io_error(r.code, name_, r.reason);
}

// Writes out what the buffer holds; true when all of it reached the file.
bool TEXTFILE::drain() {
    const FileOutcome r = store_->write(handle_, {buf_.data(), pos_});
    pos_ = 0;
    if (r.code != 0) fail(r);
    return r.code == 0;
}

// Makes at least one unread byte available; false at the end or after a read error.
bool TEXTFILE::fill() {
    if (pos_ < end_) return true;
    if (drained_) return false;
    std::size_t got = 0;
    const FileOutcome r = store_->read(handle_, buf_, got);
    if (got > 0) {
        pos_ = 0;
        end_ = got;
        return true;
    }
    drained_ = true;
    if (r.code != 0) fail(r);
    return false;
}

// The runtime's own checks before any system call: open at all, and in which direction.
bool TEXTFILE::ready(Mode want) const {
    if (pending_io() != 0) return false;
    if (mode_ == want) return true;
    refuse(want);
    return false;
}

// The error of a statement that f's direction does not allow.
void TEXTFILE::refuse(Mode want) const {
    if (mode_ == Mode::closed)
        set_io_error(dos::not_open, name_, "File not open");
    else if (want == Mode::input)
        set_io_error(dos::not_open_for_input, name_, "File not open for reading");
    else
        set_io_error(dos::not_open_for_output, name_, "File not open for writing");
}

// Puts the file, just opened for writing, on the list of open files.
void TEXTFILE::enlist() {
    prev_ = newest;
    next_ = nullptr;
    if (newest != nullptr) newest->next_ = this;
    newest = this;
}

// Takes the file, being closed, off the list of open files; nothing for one not on it.
void TEXTFILE::delist() {
    if (mode_ != Mode::output) return;
    if (prev_ != nullptr) prev_->next_ = next_;
    if (next_ != nullptr) next_->prev_ = prev_;
    if (newest == this) newest = prev_;
    prev_ = next_ = nullptr;
}

// Closes the file when open, then opens the bound name in the store in use, the way how, for
// mode; nothing while an error is pending. On failure the error is left pending, or the
// refusal of a link noted.
void TEXTFILE::reopen(Mode mode, Open how) {
    refused_ = Refusal::none;
    if (pending_io() != 0) return;
    unchecked::CLOSE(*this);
    if (pending_io() != 0) return;
    FileStore &store = store_in_use();
    FileHandle h;
    const FileOutcome r = (store.*how)(name_, h);
    refused_ = r.refused;
    if (r.code != 0) return fail(r);
    if (r.refused != Refusal::none) return;
    store_ = &store;
    handle_ = h;
    mode_ = mode;
    pos_ = end_ = 0;
    drained_ = false;
    if (mode == Mode::output) enlist();
}

TEXTFILE::~TEXTFILE() {
    if (mode_ == Mode::closed) return;
    // Only a CLOSE, a FLUSH or the end of a run that ended well makes a file its name's: one
    // given up by a failure or a stop is dropped, wherever it lived.
    delist();
    store_->close(handle_);
}

void ASSIGN(TEXTFILE &f, std::string_view name) {
    f.name_.assign(name);
}

const std::string &name_of(const TEXTFILE &f) {
    return f.name_;
}

Refusal refusal(const TEXTFILE &f) {
    return f.refused_;
}

bool is_open(const TEXTFILE &f) {
    return f.mode_ != TEXTFILE::Mode::closed;
}

WriteTarget look_for_writing(std::string_view name, std::initializer_list<const TEXTFILE *> open) {
    std::array<OpenFile, 4> files{}; // the open ones among open
    std::array<int, 4> index{};      // their places in open
    std::size_t n = 0;
    int at = 0;
    for (const TEXTFILE *f : open) {
        // Only a file open in the store in use can be the file a name of that store leads to.
        if (n < files.size() && f->mode_ != TEXTFILE::Mode::closed &&
            f->store_ == &store_in_use()) {
            files[n] = {&f->handle_, f->name_};
            index[n++] = at;
        }
        ++at;
    }
    WriteTarget t = store_in_use().look_for_writing(std::string(name), {files.data(), n});
    if (t.open_file >= 0) t.open_file = index[static_cast<std::size_t>(t.open_file)];
    return t;
}

void use_file_store(FileStore *store) {
    routed = store;
}

// The line into line, cut as READLN says, and into whole, when given, uncut.
void TEXTFILE::read_line(STRING &line, std::string *whole) {
    line.assign({});
    if (whole != nullptr) whole->clear();
    if (!ready(TEXTFILE::Mode::input)) return;
    if (!fill() || static_cast<unsigned char>(buf_[pos_]) == ctrl_z) return;
    const char *start = buf_.data() + pos_;
    if (const auto *lf = static_cast<const char *>(std::memchr(start, '\n', end_ - pos_))) {
        // The whole line is in the buffer, as almost every line is: taken from there.
        auto n = static_cast<std::size_t>(lf - start);
        pos_ += n + 1;
        if (n > 0 && start[n - 1] == '\r') --n; // a CR just before the LF is no text
        line.assign({start, utf8_cut({start, n}, 255)});
        if (whole != nullptr) whole->assign(start, n);
        return;
    }
    std::array<char, 258> kept; // the line's first 255 bytes and 3 of a character cut there
    std::size_t kept_bytes = 0; // bytes valid in kept
    std::size_t total = 0;      // bytes of the line before its LF
    bool last_cr = false;       // the line's last byte so far is a CR
    bool by_lf = false;         // the line ended at an LF, not at the end of the file
    while (fill()) {
        // The rest of the line in the buffer, found in one pass.
        const char *from = buf_.data() + pos_;
        const std::size_t held = end_ - pos_;
        const auto *lf = static_cast<const char *>(std::memchr(from, '\n', held));
        const std::size_t n = lf == nullptr ? held : static_cast<std::size_t>(lf - from);
        const std::size_t take = std::min(n, kept.size() - kept_bytes);
        std::copy_n(from, take, kept.data() + kept_bytes);
        kept_bytes += take;
        if (whole != nullptr) whole->append(from, n);
        if (n > 0) last_cr = from[n - 1] == '\r';
        total += n;
        pos_ += n;
        if (lf != nullptr) {
            ++pos_;
            by_lf = true;
            break;
        }
    }
    if (pending_io() != 0) return;
    const std::size_t length = by_lf && last_cr ? total - 1 : total; // a lone CR stays
    if (whole != nullptr) whole->resize(length);
    line.assign({kept.data(), utf8_cut({kept.data(), std::min(length, kept_bytes)}, 255)});
}

// Writes bytes that do not fit in what is left of the buffer, draining it each time it fills.
void TEXTFILE::write_through(std::string_view bytes) {
    while (!bytes.empty()) {
        if (pos_ == buf_.size() && !drain()) return;
        const std::size_t n = std::min(bytes.size(), buf_.size() - pos_);
        std::copy_n(bytes.data(), n, buf_.data() + pos_);
        pos_ += n;
        bytes.remove_prefix(n);
    }
}

namespace unchecked {

void RESET(TEXTFILE &f) {
    f.reopen(TEXTFILE::Mode::input, &FileStore::open_input);
}

void REWRITE(TEXTFILE &f) {
    f.reopen(TEXTFILE::Mode::output, &FileStore::open_output);
}

void create_new(TEXTFILE &f) {
    f.reopen(TEXTFILE::Mode::output, &FileStore::create_new);
}

bool ISEOF(TEXTFILE &f) {
    if (!f.ready(TEXTFILE::Mode::input)) return true;
    if (!f.fill()) return true;
    return static_cast<unsigned char>(f.buf_[f.pos_]) == ctrl_z;
}

void READLN(TEXTFILE &f, STRING &line) {
    f.read_line(line, nullptr);
}

void READLN(TEXTFILE &f, STRING &line, std::string &whole) {
    f.read_line(line, &whole);
}

void write_bytes(TEXTFILE &f, std::string_view bytes) {
    if (!f.ready(TEXTFILE::Mode::output)) return;
    // A page is written a few bytes at a time: what fits goes in at once, and only a write
    // that fills the buffer takes the longer way.
    if (bytes.size() <= f.buf_.size() - f.pos_) {
        std::memcpy(f.buf_.data() + f.pos_, bytes.data(), bytes.size());
        f.pos_ += bytes.size();
        return;
    }
    f.write_through(bytes);
}

void FLUSH(TEXTFILE &f) {
    if (!f.ready(TEXTFILE::Mode::output)) return;
    if (!f.drain()) return;
    if (const FileOutcome r = f.store_->commit(f.handle_); r.code != 0) f.fail(r);
}

void CLOSE(TEXTFILE &f) {
    if (pending_io() != 0 || f.mode_ == TEXTFILE::Mode::closed) return;
    const bool output = f.mode_ == TEXTFILE::Mode::output;
    if (output && f.drain()) {
        if (const FileOutcome r = f.store_->commit(f.handle_); r.code != 0) f.fail(r);
    }
    f.delist();
    FileStore &store = *f.store_;
    f.store_ = nullptr;
    f.mode_ = TEXTFILE::Mode::closed;
    if (const FileOutcome r = store.close(f.handle_); r.code != 0 && output) f.fail(r);
}

void ERASE(TEXTFILE &f) {
    if (pending_io() != 0 || f.mode_ != TEXTFILE::Mode::closed) return;
    if (const FileOutcome r = store_in_use().erase(f.name_); r.code != 0) f.fail(r);
}

void commit_open_files() {
    // The oldest first, as the run opened them.
    TEXTFILE *oldest = newest;
    while (oldest != nullptr && oldest->prev_ != nullptr)
        oldest = oldest->prev_;
    while (oldest != nullptr) {
        TEXTFILE &f = *oldest;
        oldest = f.next_;
        if (pending_io() != 0) return;
        CLOSE(f);
    }
}

} // namespace unchecked

} // namespace host
