#include "host/textfile.h"

#include "host/doserrno.h"
#include "host/ioresult.h"
#include "host/pathinfo.h"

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
    set_io_error(dos_code(err, op, parent_exists(name_)));
}

// Writes out what the buffer holds; true when all of it reached the file.
bool TEXTFILE::drain() {
    std::size_t done = 0;
    while (done < pos_) {
        const ssize_t put = ::write(fd_, buf_.data() + done, pos_ - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else {
            pos_ = 0;
            if (put < 0)
                fail(errno, IoOp::write);
            else
                set_io_error(101); // a write that takes nothing and names no reason
            return false;
        }
    }
    pos_ = 0;
    return true;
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
    set_io_error(mode_ == Mode::closed ? not_open : (want == Mode::input ? not_input : not_output));
    return false;
}

void TEXTFILE::open_as(Mode mode, int fd) {
    fd_ = fd;
    mode_ = mode;
    pos_ = end_ = 0;
    drained_ = false;
}

// Takes a descriptor opened without waiting after looking at what it is: a directory (5),
// or a pipe or socket (152, what the system gives for a pipe without a reader), is closed
// and refused; a terminal or other device gets blocking reads and writes back, which a
// regular file never lacked.
void TEXTFILE::take_opened(Mode mode, int fd) {
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (known && (S_ISDIR(st.st_mode) || is_pipe_or_socket(st))) {
        ::close(fd);
        return set_io_error(S_ISDIR(st.st_mode) ? 5 : 152);
    }
    if (!known || !S_ISREG(st.st_mode)) {
        if (const int flags = ::fcntl(fd, F_GETFL); flags != -1)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    open_as(mode, fd);
    dev_ = known ? st.st_dev : 0;
    ino_ = known ? st.st_ino : 0;
}

TEXTFILE::~TEXTFILE() {
    if (mode_ == Mode::closed) return;
    if (mode_ == Mode::output && pos_ > 0) {
        // Best effort at the end of the program: what cannot be written is dropped quietly.
        std::size_t done = 0;
        while (done < pos_) {
            const ssize_t put = ::write(fd_, buf_.data() + done, pos_ - done);
            if (put <= 0 && !(put < 0 && errno == EINTR)) break;
            if (put > 0) done += static_cast<std::size_t>(put);
        }
    }
    ::close(fd_);
}

void ASSIGN(TEXTFILE &f, std::string_view name) {
    f.name_ = STRING(name);
}

bool is_open(const TEXTFILE &f) {
    return f.mode_ != TEXTFILE::Mode::closed;
}

bool is_open_as(const TEXTFILE &f, std::string_view name) {
    if (f.mode_ != TEXTFILE::Mode::input) return false;
    return same_name(f.name_, name) || is_file(name, f.dev_, f.ino_);
}

namespace unchecked {

void RESET(TEXTFILE &f) {
    if (pending_io() != 0) return;
    CLOSE(f);
    if (pending_io() != 0) return;
    const std::string path(f.name_);
    // Without O_NONBLOCK a pipe's open would wait for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    forget_look();
    if (fd < 0) return f.fail(errno, IoOp::open);
    f.take_opened(TEXTFILE::Mode::input, fd);
}

void REWRITE(TEXTFILE &f) {
    if (pending_io() != 0) return;
    CLOSE(f);
    if (pending_io() != 0) return;
    const std::string path(f.name_);
    // One look before the truncation: a file without any write permission is refused even
    // to root; for anyone else the kernel refuses what may not be written.
    struct stat st {};
    const bool found = look_at(path, st);
    if (found && no_write_bits(st)) return set_io_error(5);
    // O_NONBLOCK: a pipe without a reader fails at once (ENXIO) instead of waiting for one.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    forget_look();
    if (fd < 0) return f.fail(errno, IoOp::create);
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
    if (errno == EEXIST) return set_io_error(file_exists);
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
        line.assign({start, std::min<std::size_t>(n, 255)});
        return;
    }
    std::array<char, 256> kept; // the first 256 bytes of the line at most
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
    line.assign({kept.data(), std::min<std::size_t>({length, kept_bytes, 255})});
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
    const std::string path(f.name_);
    const int gone = ::unlink(path.c_str());
    forget_look();
    if (gone != 0) f.fail(errno, IoOp::erase);
}

} // namespace unchecked

} // namespace host
