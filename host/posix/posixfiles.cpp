#include "host/posix/posixfiles.h"

#include "host/base/doscodes.h"
#include "host/base/doserrno.h"
#include "host/posix/linkrule.h"
#include "host/posix/pathinfo.h"
#include "host/posix/writeall.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// A failed system call on name, errno err.
FileOutcome failure(int err, IoOp op, const std::string &name) {
    return {dos_code(err, op, parent_exists(name)), std::strerror(err)};
}

// A failed system call on an open file, errno err.
FileOutcome failure(int err, IoOp op) {
    return {dos_code(err, op, true), std::strerror(err)};
}

void identify(FileHandle &h, const struct stat &st) {
    h.identified = true;
    h.volume = st.st_dev;
    h.serial = st.st_ino;
}

// Opens name under the link rule without waiting; -1 on failure or refusal, which out then
// tells.
int open_by_rule(const std::string &name, int flags, FileOutcome &out) {
    const RuleOpen r = open_by_link_rule(name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    forget_look();
    out.refused = r.refused;
    if (r.fd < 0 && !r.refused)
        out = failure(r.err, (flags & O_CREAT) != 0 ? IoOp::create : IoOp::open, name);
    return r.fd;
}

// Takes a descriptor opened without waiting after looking at what it is: a directory (5),
// or a pipe or socket (152, what the system gives for a pipe without a reader), is closed
// and refused; a terminal or other device gets blocking reads and writes back, which a
// regular file never lacked.
FileOutcome take_opened(int fd, FileHandle &h) {
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (known && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return {dos::access_denied, std::strerror(EISDIR)};
    }
    if (known && is_pipe_or_socket(st)) {
        ::close(fd);
        return {dos::drive_not_ready, "Is a pipe or socket, not a file"};
    }
    if (!known || !S_ISREG(st.st_mode)) {
        if (const int flags = ::fcntl(fd, F_GETFL); flags != -1)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    h = {fd};
    if (known) identify(h, st);
    return {};
}

class PosixFiles final : public FileStore {
  public:
    FileOutcome open_input(const std::string &name, FileHandle &h) override {
        // Without O_NONBLOCK a pipe's open would wait for a writer that may never come.
        FileOutcome out;
        const int fd = open_by_rule(name, O_RDONLY, out);
        return fd < 0 ? out : take_opened(fd, h);
    }

    FileOutcome open_output(const std::string &name, FileHandle &h) override {
        // One look before the truncation: a file without any write permission is refused even
        // to root; for anyone else the kernel refuses what may not be written.
        struct stat st {};
        const bool found = look_at(name, st);
        if (found && no_write_bits(st)) return {dos::access_denied, std::strerror(EACCES)};
        // O_NONBLOCK: a pipe without a reader fails at once (ENXIO) instead of waiting for one.
        FileOutcome out;
        const int fd = open_by_rule(name, O_WRONLY | O_CREAT | O_TRUNC, out);
        if (fd < 0) return out;
        // What the look found to be a regular file, or a file just made, needs no second look.
        if (found && !S_ISREG(st.st_mode)) return take_opened(fd, h);
        h = {fd};
        return {};
    }

    FileOutcome create_new(const std::string &name, FileHandle &h) override {
        // With O_EXCL the open fails on any entry of the name and follows no link, so that
        // nothing in place can be replaced or written through, however it came there.
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        const int err = errno;
        forget_look();
        if (fd >= 0) {
            h = {fd};
            return {};
        }
        if (err == EEXIST) return {dos::file_exists, std::strerror(EEXIST)};
        return failure(err, IoOp::create, name);
    }

    FileOutcome read(FileHandle &h, std::span<char> into, std::size_t &got) override {
        got = 0;
        for (;;) {
            const ssize_t n = ::read(h.number, into.data(), into.size());
            if (n >= 0) {
                got = static_cast<std::size_t>(n);
                return {};
            }
            if (errno != EINTR) return failure(errno, IoOp::read);
        }
    }

    FileOutcome write(FileHandle &h, std::string_view bytes) override {
        const int err = write_all(h.number, bytes);
        return err == 0 ? FileOutcome{} : failure(err, IoOp::write);
    }

    FileOutcome close(FileHandle &h) override {
        return ::close(h.number) == 0 ? FileOutcome{} : failure(errno, IoOp::close);
    }

    FileOutcome erase(const std::string &name) override {
        const int gone = ::unlink(name.c_str());
        const int err = errno;
        forget_look();
        return gone == 0 ? FileOutcome{} : failure(err, IoOp::erase, name);
    }

    bool is_open_as(FileHandle &h, std::string_view opened_as, std::string_view name) override {
        if (same_name(opened_as, name)) return true;
        struct stat st {};
        if (!look_at(name, st)) return false;
        // The open file's identity is taken at the first question, since most files are
        // never asked.
        if (!h.identified) {
            struct stat open {};
            if (::fstat(h.number, &open) != 0) return false;
            identify(h, open);
        }
        return h.volume == st.st_dev && h.serial == st.st_ino;
    }
};

constinit PosixFiles files; // the store itself; trivially destroyed, so that it still serves the
                            // files that the end of the program closes

} // namespace

FileStore &file_system_files() {
    return files;
}

} // namespace host
