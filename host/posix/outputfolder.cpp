#include "host/posix/outputfolder.h"

#include "host/posix/exactentry.h"
#include "host/posix/linkrule.h"
#include "host/posix/replacement.h"
#include "host/posix/writeall.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// A single name of a folder's own entry: not empty, no "/", not "." or "..".
bool plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The time a file is to be given; none for a null time.
timespec time_of(const FileTime *t) {
    return t == nullptr ? timespec{} : timespec{static_cast<time_t>(t->sec), t->nsec};
}

// Reads the rest of the file open as fd into bytes. Returns 0 or errno.
int read_whole(int fd, std::string &bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// Writes the rest of what from holds, at most size bytes from its start, to the file open
// as to, a buffer at a time. Returns 0 or errno.
int copy_bytes(int from, int to, long long size, Copied &copied) {
    char buffer[65536];
    while (copied.bytes < size) {
        const auto want = static_cast<std::size_t>(
            std::min<long long>(size - copied.bytes, static_cast<long long>(sizeof buffer)));
        const ssize_t got = ::pread(from, buffer, want, copied.bytes);
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            copied.read_failed = true;
            return errno;
        }
        if (const int err = write_all(to, {buffer, static_cast<std::size_t>(got)}); err != 0)
            return err;
        copied.bytes += got;
    }
    return 0;
}

// Opens the regular file last of folder for reading as read_file reads it: not following a
// link, never waiting on a pipe, only the running user's and of one name. Returns the
// descriptor with its status, or -1 and the answer read_file gives.
int open_own(int folder, const std::string &last, struct stat &st, int &err) {
    const int fd =
        ::openat(folder, last.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    err = ::fstat(fd, &st) != 0      ? errno
          : S_ISDIR(st.st_mode)      ? EISDIR
          : !S_ISREG(st.st_mode)     ? EINVAL
          : st.st_uid != ::geteuid() ? OutputFolder::foreign
          : st.st_nlink != 1         ? OutputFolder::other_names
                                     : 0;
    if (err == 0) return fd;
    ::close(fd);
    return -1;
}

// True when what is left of the file open as fd is bytes exactly, read a buffer at a time.
bool reads_as(int fd, std::string_view bytes) {
    char buffer[65536];
    for (;;) {
        // One byte more than is left to match, so that a longer file shows.
        const std::size_t want = std::min(bytes.size() + 1, sizeof buffer);
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got == 0 && bytes.empty();
        const auto length = static_cast<std::size_t>(got);
        if (length > bytes.size() || bytes.compare(0, length, {buffer, length}) != 0) return false;
        bytes.remove_prefix(length);
        // A read short of what was asked ends a regular file.
        if (length < want) return bytes.empty();
    }
}

} // namespace

int OutputFolder::open(const std::string &path) {
    Walked w = walk_on(walk_name(AT_FDCWD, path, false));
    if (w.refused != Refusal::none) return refused;
    if (w.err != 0) return w.err;
    if (!w.exists && ::mkdirat(w.folder.get(), w.last.c_str(), 0777) != 0 && errno != EEXIST)
        return errno;
    const int fd =
        ::openat(w.folder.get(), w.last.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    dir_ = OwnedFd(fd);
    return 0;
}

int OutputFolder::hold_subfolder(const std::string &name) {
    if (!plain_name(name)) return EINVAL;
    if (::mkdirat(dir_.get(), name.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    // Looked at once, not following a link, and judged by what was looked at: another user
    // who can write the folder may swap the name at any moment, but not the folder held.
    const OwnedFd seen(::openat(dir_.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (seen.get() < 0) return errno;
    if (::fstat(seen.get(), &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) return linked;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    if (st.st_uid != ::geteuid()) return foreign;
    // The very folder looked at, opened for listing.
    OwnedFd sub(::openat(seen.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (sub.get() < 0) return errno;
    sub_ = std::move(sub);
    sub_name_ = name;
    return 0;
}

std::pair<int, std::string> OutputFolder::place(const std::string &name) const {
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos) return {plain_name(name) ? dir_.get() : -1, name};
    std::string last = name.substr(slash + 1);
    if (sub_.get() < 0 || name.compare(0, slash, sub_name_) != 0 || !plain_name(last))
        return {-1, {}};
    return {sub_.get(), std::move(last)};
}

int OutputFolder::write_file(const std::string &name, std::string_view bytes,
                             const FileTime *mtime) const {
    const auto [folder, last] = place(name);
    if (folder < 0) return EINVAL;
    const timespec when = time_of(mtime);
    return replace_whole(folder, last, bytes, mtime != nullptr ? &when : nullptr);
}

int OutputFolder::copy_file(const std::string &name, int from, long long size,
                            const FileTime *mtime, Copied &copied) const {
    copied = {};
    const auto [folder, last] = place(name);
    if (folder < 0) return EINVAL;
    const timespec when = time_of(mtime);
    return replace_with(folder, last, mtime != nullptr ? &when : nullptr,
                        [&](int fd) { return copy_bytes(from, fd, size, copied); });
}

bool OutputFolder::stamp(const std::string &name, FileStamp &out) const {
    const auto [folder, last] = place(name);
    struct stat st {};
    if (folder < 0 || ::fstatat(folder, last.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
        return false;
    out = stamp_of(st);
    return true;
}

int OutputFolder::read_file(const std::string &name, std::string &bytes) const {
    const auto [folder, last] = place(name);
    if (folder < 0) return EINVAL;
    struct stat st {};
    int err = 0;
    const OwnedFd held(open_own(folder, last, st, err));
    if (held.get() < 0) return err;
    return read_whole(held.get(), bytes);
}

bool OutputFolder::holds(const std::string &name, std::string_view bytes) const {
    const auto [folder, last] = place(name);
    if (folder < 0) return false;
    struct stat st {};
    int err = 0;
    const OwnedFd held(open_own(folder, last, st, err));
    return held.get() >= 0 && static_cast<std::size_t>(st.st_size) == bytes.size() &&
           reads_as(held.get(), bytes);
}

int OutputFolder::remove(const std::string &name) const {
    const auto [folder, last] = place(name);
    if (folder < 0) return EINVAL;
    if (::unlinkat(folder, last.c_str(), 0) == 0 || errno == ENOENT) return 0;
    return errno;
}

bool OutputFolder::has_exact_entry(const std::string &name) const {
    const auto [folder, last] = place(name);
    return folder >= 0 && host::has_exact_entry(folder, last);
}

void OutputFolder::sweep_temporaries() const {
    host::sweep_temporaries(dir_.get());
    if (sub_.get() >= 0) host::sweep_temporaries(sub_.get());
}

} // namespace host
