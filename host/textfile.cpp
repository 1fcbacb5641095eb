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

constexpr unsigned char CTRLZ = 26;

void FAIL(int err, IOOP op, const TEXTFILE &f) {
    SETIOERROR(DOSCODE(err, op, PARENTEXISTS(f.NAME)));
}

// Writes out what the buffer holds; true when all of it reached the file.
bool DRAIN(TEXTFILE &f) {
    std::size_t done = 0;
    while (done < f.POS) {
        const ssize_t put = ::write(f.FD, f.BUF.data() + done, f.POS - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else {
            f.POS = 0;
            if (put < 0)
                FAIL(errno, IOOP::WRITE, f);
            else
                SETIOERROR(101); // a write that takes nothing and names no reason
            return false;
        }
    }
    f.POS = 0;
    return true;
}

// Makes at least one unread byte available; false at the end or after a read error.
bool FILL(TEXTFILE &f) {
    if (f.POS < f.END) return true;
    if (f.DRAINED) return false;
    for (;;) {
        const ssize_t got = ::read(f.FD, f.BUF.data(), f.BUF.size());
        if (got > 0) {
            f.POS = 0;
            f.END = static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        f.DRAINED = true;
        if (got < 0) FAIL(errno, IOOP::READ, f);
        return false;
    }
}

// The runtime's own checks before any system call: open at all, and in which direction.
bool READY(TEXTFILE &f, FMODE want) {
    if (PENDINGIO() != 0) return false;
    if (f.MODE == want) return true;
    SETIOERROR(f.MODE == FMODE::CLOSED ? NOTOPEN : (want == FMODE::INPUT ? NOTINPUT : NOTOUTPUT));
    return false;
}

void OPENAS(TEXTFILE &f, FMODE mode, int fd) {
    f.FD = fd;
    f.MODE = mode;
    f.POS = f.END = 0;
    f.DRAINED = false;
}

// Takes a descriptor opened without waiting after looking at what it is: a directory (5),
// or a pipe or socket (152, what the system gives for a pipe without a reader), is closed
// and refused; a terminal or other device gets blocking reads and writes back, which a
// regular file never lacked.
void take_opened(TEXTFILE &f, FMODE mode, int fd) {
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (known && (S_ISDIR(st.st_mode) || is_pipe_or_socket(st))) {
        ::close(fd);
        return SETIOERROR(S_ISDIR(st.st_mode) ? 5 : 152);
    }
    if (!known || !S_ISREG(st.st_mode)) {
        if (const int flags = ::fcntl(fd, F_GETFL); flags != -1)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    OPENAS(f, mode, fd);
    f.DEV = known ? st.st_dev : 0;
    f.INO = known ? st.st_ino : 0;
}

} // namespace

TEXTFILE::~TEXTFILE() {
    if (MODE == FMODE::CLOSED) return;
    if (MODE == FMODE::OUTPUT && POS > 0) {
        // Best effort at the end of the program: what cannot be written is dropped quietly.
        std::size_t done = 0;
        while (done < POS) {
            const ssize_t put = ::write(FD, BUF.data() + done, POS - done);
            if (put <= 0 && !(put < 0 && errno == EINTR)) break;
            if (put > 0) done += static_cast<std::size_t>(put);
        }
    }
    ::close(FD);
}

void ASSIGN(TEXTFILE &f, std::string_view name) {
    f.NAME = STRING(name);
}

void RESET(TEXTFILE &f) {
    if (PENDINGIO() != 0) return;
    CLOSE(f);
    if (PENDINGIO() != 0) return;
    const std::string path(f.NAME);
    // Without O_NONBLOCK a pipe's open would wait for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    forget_look();
    if (fd < 0) return FAIL(errno, IOOP::OPEN, f);
    take_opened(f, FMODE::INPUT, fd);
}

void REWRITE(TEXTFILE &f) {
    if (PENDINGIO() != 0) return;
    CLOSE(f);
    if (PENDINGIO() != 0) return;
    const std::string path(f.NAME);
    // One look before the truncation: a file without any write permission is refused even
    // to root; for anyone else the kernel refuses what may not be written.
    struct stat st {};
    const bool found = look_at(path, st);
    if (found && no_write_bits(st)) return SETIOERROR(5);
    // O_NONBLOCK: a pipe without a reader fails at once (ENXIO) instead of waiting for one.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    forget_look();
    if (fd < 0) return FAIL(errno, IOOP::CREATE, f);
    // What the look found to be a regular file, or a file just made, needs no second look.
    if (found && !S_ISREG(st.st_mode)) return take_opened(f, FMODE::OUTPUT, fd);
    OPENAS(f, FMODE::OUTPUT, fd);
}

bool ISEOF(TEXTFILE &f) {
    if (!READY(f, FMODE::INPUT)) return true;
    if (!FILL(f)) return true;
    return static_cast<unsigned char>(f.BUF[f.POS]) == CTRLZ;
}

void READLN(TEXTFILE &f, STRING &line) {
    line = STRING();
    if (!READY(f, FMODE::INPUT)) return;
    if (!FILL(f) || static_cast<unsigned char>(f.BUF[f.POS]) == CTRLZ) return;
    std::array<char, 256> kept; // the first 256 bytes of the line at most
    std::size_t nkept = 0;      // bytes valid in kept
    std::size_t total = 0;      // bytes of the line before its LF
    bool lastcr = false;        // the line's last byte so far is a CR
    bool bylf = false;          // the line ended at an LF, not at the end of the file
    while (FILL(f)) {
        // The rest of the line in the buffer, found in one pass.
        const char *from = f.BUF.data() + f.POS;
        const std::size_t held = f.END - f.POS;
        const auto *lf = static_cast<const char *>(std::memchr(from, '\n', held));
        const std::size_t n = lf == nullptr ? held : static_cast<std::size_t>(lf - from);
        const std::size_t take = std::min(n, kept.size() - nkept);
        std::copy_n(from, take, kept.data() + nkept);
        nkept += take;
        if (n > 0) lastcr = from[n - 1] == '\r';
        total += n;
        f.POS += n;
        if (lf != nullptr) {
            ++f.POS;
            bylf = true;
            break;
        }
    }
    if (PENDINGIO() != 0) return;
    const std::size_t length = bylf && lastcr ? total - 1 : total; // a lone CR stays
    line = std::string_view(kept.data(), std::min<std::size_t>({length, nkept, 255}));
}

void WRITEBYTES(TEXTFILE &f, std::string_view bytes) {
    if (!READY(f, FMODE::OUTPUT)) return;
    while (!bytes.empty()) {
        if (f.POS == f.BUF.size() && !DRAIN(f)) return;
        const std::size_t n = std::min(bytes.size(), f.BUF.size() - f.POS);
        std::copy_n(bytes.data(), n, f.BUF.data() + f.POS);
        f.POS += n;
        bytes.remove_prefix(n);
    }
}

void FLUSH(TEXTFILE &f) {
    if (!READY(f, FMODE::OUTPUT)) return;
    DRAIN(f);
}

void CLOSE(TEXTFILE &f) {
    if (PENDINGIO() != 0 || f.MODE == FMODE::CLOSED) return;
    const bool output = f.MODE == FMODE::OUTPUT;
    if (output) DRAIN(f);
    const int fd = f.FD;
    f.FD = -1;
    f.MODE = FMODE::CLOSED;
    if (::close(fd) != 0 && output) FAIL(errno, IOOP::CLOSE, f);
}

bool is_open_as(const TEXTFILE &f, std::string_view name) {
    if (f.MODE != FMODE::INPUT) return false;
    if (same_name(f.NAME, name)) return true;
    struct stat st {};
    return look_at(name, st) && st.st_dev == f.DEV && st.st_ino == f.INO;
}

void ERASE(TEXTFILE &f) {
    if (PENDINGIO() != 0 || f.MODE != FMODE::CLOSED) return;
    const std::string path(f.NAME);
    const int gone = ::unlink(path.c_str());
    forget_look();
    if (gone != 0) FAIL(errno, IOOP::ERASE, f);
}

} // namespace host
