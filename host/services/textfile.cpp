#include "host/services/textfile.h"
#include "host/base/doscodes.h"

#include "host/base/doserrno.h"
#include "host/base/ioresult.h"
#include "host/base/utf8char.h"
#include "host/posix/linkrule.h"
#include "host/posix/pathinfo.h"
#include "host/posix/writeall.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {
constexpr unsigned char ctrl_z = 26;
} // namespace

void TEXTFILE::fail(int err, IoOp op) const {
    set_system_error(dos_code(err, op, parent_exists(name_)), name_, err);
}

// Writes out what the buffer holds; true when all of it reached the file.
bool TEXTFILE::drain() {
    const int err = write_all(fd_, {buf_.data(), pos_});
    pos_ = 0;
    if (err != 0) fail(err, IoOp::write);
    return err == 0;
}

// Makes at least one unread byte available; false at the end or after a read error.
bool TEXTFILE::fill() {
    if (pos_ < end_) return true;
    if (drained_) return false;
    for (;;) {
        const ssize_t got = ::read(fd_, buf_.data(), buf_.size());
        if (got > 0) {
            pos_ = 0;
            end_ = static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        drained_ = true;
        if (got < 0) fail(errno, IoOp::read);
        return false;
    }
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

// Opens the bound name under the link rule; -1 on failure, with the error pending or the
// refusal noted.
int TEXTFILE::open_by_rule(int flags) {
    const RuleOpen r = open_by_link_rule(name_, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    forget_look();
    refused_ = r.refused;
    if (r.fd < 0 && !r.refused) fail(r.err, (flags & O_CREAT) != 0 ? IoOp::create : IoOp::open);
    return r.fd;
}

void TEXTFILE::open_as(Mode mode, int fd) {
    fd_ = fd;
    mode_ = mode;
    pos_ = end_ = 0;
    drained_ = false;
    known_ = false;
}

// The open file is the file of device dev and inode ino; its identity is taken at the first
// question, since most files are never asked.
bool TEXTFILE::known_as(dev_t dev, ino_t ino) const {
    if (!known_) {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return false;
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        known_ = true;
    }
    return dev_ == dev && ino_ == ino;
}

// Takes a descriptor opened without waiting after looking at what it is: a directory (5),
// or a pipe or socket (152, what the system gives for a pipe without a reader), is closed
// and refused; a terminal or other device gets blocking reads and writes back, which a
// regular file never lacked.
void TEXTFILE::take_opened(Mode mode, int fd) {
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (known && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return set_system_error(dos::access_denied, name_, EISDIR);
    }
    if (known && is_pipe_or_socket(st)) {
        ::close(fd);
        return set_io_error(dos::drive_not_ready, name_, "Is a pipe or socket, not a file");
    }
    if (!known || !S_ISREG(st.st_mode)) {
        if (const int flags = ::fcntl(fd, F_GETFL); flags != -1)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    open_as(mode, fd);
    known_ = known;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
}

TEXTFILE::~TEXTFILE() {
    if (mode_ == Mode::closed) return;
    // Best effort at the end of the program: what cannot be written is dropped quietly.
    if (mode_ == Mode::output) write_all(fd_, {buf_.data(), pos_});
    ::close(fd_);
}

void ASSIGN(TEXTFILE &f, std::string_view name) {
    f.name_.assign(name);
}

const std::string &name_of(const TEXTFILE &f) {
    return f.name_;
}

bool refused_link(const TEXTFILE &f) {
    return f.refused_;
}

bool is_open(const TEXTFILE &f) {
    return f.mode_ != TEXTFILE::Mode::closed;
}

bool is_open_as(const TEXTFILE &f, std::string_view name) {
    if (f.mode_ == TEXTFILE::Mode::closed) return false;
    if (same_name(f.name_, name)) return true;
    struct stat st {};
    return look_at(name, st) && f.known_as(st.st_dev, st.st_ino);
}

namespace unchecked {

void RESET(TEXTFILE &f) {
    f.refused_ = false;
    if (pending_io() != 0) return;
    CLOSE(f);
    if (pending_io() != 0) return;
    // Without O_NONBLOCK a pipe's open would wait for a writer that may never come.
    const int fd = f.open_by_rule(O_RDONLY);
    if (fd >= 0) f.take_opened(TEXTFILE::Mode::input, fd);
}

void REWRITE(TEXTFILE &f) {
    f.refused_ = false;
    if (pending_io() != 0) return;
    CLOSE(f);
    if (pending_io() != 0) return;
    // One look before the truncation: a file without any write permission is refused even
    // to root; for anyone else the kernel refuses what may not be written.
    struct stat st {};
    const bool found = look_at(f.name_, st);
    if (found && no_write_bits(st)) return set_system_error(dos::access_denied, f.name_, EACCES);
    // O_NONBLOCK: a pipe without a reader fails at once (ENXIO) instead of waiting for one.
    const int fd = f.open_by_rule(O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return;
    // What the look found to be a regular file, or a file just made, needs no second look.
    if (found && !S_ISREG(st.st_mode)) return f.take_opened(TEXTFILE::Mode::output, fd);
    f.open_as(TEXTFILE::Mode::output, fd);
}

void create_new(TEXTFILE &f) {
    if (pending_io() != 0) return;
    CLOSE(f);
    if (pending_io() != 0) return;
    const std::string path(f.name_);
    // With O_EXCL the open fails on any entry of the name and follows no link, so that
    // nothing in place can be replaced or written through, however it came there.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    forget_look();
    if (fd >= 0) return f.open_as(TEXTFILE::Mode::output, fd);
    if (errno == EEXIST) return set_system_error(dos::file_exists, f.name_, EEXIST);
    f.fail(errno, IoOp::create);
}

bool ISEOF(TEXTFILE &f) {
    if (!f.ready(TEXTFILE::Mode::input)) return true;
    if (!f.fill()) return true;
    return static_cast<unsigned char>(f.buf_[f.pos_]) == ctrl_z;
}

void READLN(TEXTFILE &f, STRING &line) {
    line.assign({});
    if (!f.ready(TEXTFILE::Mode::input)) return;
    if (!f.fill() || static_cast<unsigned char>(f.buf_[f.pos_]) == ctrl_z) return;
    const char *start = f.buf_.data() + f.pos_;
    if (const auto *lf = static_cast<const char *>(std::memchr(start, '\n', f.end_ - f.pos_))) {
        // The whole line is in the buffer, as almost every line is: taken from there.
        auto n = static_cast<std::size_t>(lf - start);
        f.pos_ += n + 1;
        if (n > 0 && start[n - 1] == '\r') --n; // a CR just before the LF is no text
        line.assign({start, utf8_cut({start, n}, 255)});
        return;
    }
    std::array<char, 258> kept; // the line's first 255 bytes and 3 of a character cut there
    std::size_t kept_bytes = 0; // bytes valid in kept
    std::size_t total = 0;      // bytes of the line before its LF
    bool last_cr = false;       // the line's last byte so far is a CR
    bool by_lf = false;         // the line ended at an LF, not at the end of the file
    while (f.fill()) {
        // The rest of the line in the buffer, found in one pass.
        const char *from = f.buf_.data() + f.pos_;
        const std::size_t held = f.end_ - f.pos_;
        const auto *lf = static_cast<const char *>(std::memchr(from, '\n', held));
        const std::size_t n = lf == nullptr ? held : static_cast<std::size_t>(lf - from);
        const std::size_t take = std::min(n, kept.size() - kept_bytes);
        std::copy_n(from, take, kept.data() + kept_bytes);
        kept_bytes += take;
        if (n > 0) last_cr = from[n - 1] == '\r';
        total += n;
        f.pos_ += n;
        if (lf != nullptr) {
            ++f.pos_;
            by_lf = true;
            break;
        }
    }
    if (pending_io() != 0) return;
    const std::size_t length = by_lf && last_cr ? total - 1 : total; // a lone CR stays
    line.assign({kept.data(), utf8_cut({kept.data(), std::min(length, kept_bytes)}, 255)});
}

void write_bytes(TEXTFILE &f, std::string_view bytes) {
    if (!f.ready(TEXTFILE::Mode::output)) return;
    while (!bytes.empty()) {
        if (f.pos_ == f.buf_.size() && !f.drain()) return;
        const std::size_t n = std::min(bytes.size(), f.buf_.size() - f.pos_);
        std::copy_n(bytes.data(), n, f.buf_.data() + f.pos_);
        f.pos_ += n;
        bytes.remove_prefix(n);
    }
}

void FLUSH(TEXTFILE &f) {
    if (!f.ready(TEXTFILE::Mode::output)) return;
    f.drain();
}

void CLOSE(TEXTFILE &f) {
    if (pending_io() != 0 || f.mode_ == TEXTFILE::Mode::closed) return;
    const bool output = f.mode_ == TEXTFILE::Mode::output;
    if (output) f.drain();
    const int fd = f.fd_;
    f.fd_ = -1;
    f.mode_ = TEXTFILE::Mode::closed;
    if (::close(fd) != 0 && output) f.fail(errno, IoOp::close);
}

void ERASE(TEXTFILE &f) {
    if (pending_io() != 0 || f.mode_ != TEXTFILE::Mode::closed) return;
    const int gone = ::unlink(f.name_.c_str());
    forget_look();
    if (gone != 0) f.fail(errno, IoOp::erase);
}

} // namespace unchecked

} // namespace host
