/*
 * Reads source files and keeps an output folder whose files are made, replaced, examined and
 * removed relative to one open descriptor. OutputFolder::open must succeed first, since the other
 * methods of that class work through dir_. A file is written under a temporary name and renamed
 * into place, so a reader finds the old content or the new, not a part. Most failures come back as
 * errno values, with 0 for success.
 */
#include "host/posix/outputfolder.h"

#include "host/base/pathparts.h"
#include "host/posix/linkrule.h"
#include "host/posix/writeall.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

std::atomic<unsigned long> temporaries{0}; // temporary files named so far by this process

long long mtime_of(const struct stat &st) {
    return static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
}

// A name for a temporary file beside name, unique to this process and this file: a
// leading dot keeps it out of a plain listing, and no picture is named so.
std::string temporary_beside(const std::string &name) {
    // The temporary stays in the target's own folder, as a rename cannot cross file systems.
    const std::string folder = name.find('/') == std::string::npos ? "" : folder_part(name) + "/";
    return folder + ".snapleaf-" + std::to_string(::getpid()) + "-" +
           std::to_string(temporaries.fetch_add(1)) + ".tmp";
}

// On Linux the descriptor is gone even after EINTR, and a second close could hit a number already
// reused.
int close_checked(int fd) {
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

} // namespace

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept {
    // Without this test a move onto itself would close the descriptor and then keep its dead
    // number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

// The caller owns the result and must close it; the destructor then finds -1 and does nothing.
int Descriptor::release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

SourceFile open_source(const std::string &name) {
    SourceFile source;
    const RuleOpen opened = open_by_link_rule(name, O_RDONLY | O_CLOEXEC, 0);
    source.fd = Descriptor(opened.fd);
    source.err = opened.err;
    source.refused = opened.refused;
    if (opened.fd < 0) return source;
    struct stat st {};
    if (::fstat(opened.fd, &st) != 0) {
        // errno is saved before the descriptor is dropped, as the close may change it.
        source.err = errno;
        source.fd = Descriptor();
        return source;
    }
    // Only a regular file is kept open; a folder gives EISDIR, a pipe or device EINVAL.
    if (!S_ISREG(st.st_mode)) {
        source.err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        source.fd = Descriptor();
        return source;
    }
    source.stamp = {static_cast<long long>(st.st_size), mtime_of(st)};
    return source;
}

// Appends to bytes without clearing it; after an error, what was read before remains there.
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

// Compares device and inode, so another spelling or a link to the folder counts too. False when
// either cannot be examined.
bool is_current_folder(const std::string &path) {
    struct stat here {};
    struct stat there {};
    return ::stat(".", &here) == 0 && ::stat(path.c_str(), &there) == 0 &&
           here.st_dev == there.st_dev && here.st_ino == there.st_ino;
}

int OutputFolder::open(const std::string &path) {
    if (foreign_link(path)) return refused;
    // A folder already there is fine; if a plain file has the name, O_DIRECTORY makes the open
    // below fail.
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    dir_ = Descriptor(fd);
    return 0;
}

int OutputFolder::make_folder(const std::string &name) const {
    if (::mkdirat(dir_.get(), name.c_str(), 0777) == 0) return 0;
    const int err = errno;
    // An existing name passes only if it is itself a folder; a link to one returns EEXIST.
    struct stat st {};
    if (err == EEXIST && ::fstatat(dir_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(st.st_mode))
        return 0;
    return err;
}

int OutputFolder::write_file(const std::string &name, std::string_view bytes,
                             long long mtime_ns) const {
    const std::string temporary = temporary_beside(name);
    const int fd = ::openat(dir_.get(), temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Returns before the cleanup below, so a file that already had the temporary name is not
    // removed.
    if (fd < 0) return errno;
    int err = write_all(fd, bytes);
    // An mtime_ns of 0 leaves the time of writing; otherwise only the modification time is set.
    if (err == 0 && mtime_ns != 0) {
        const timespec times[2] = {{0, UTIME_OMIT},
                                   {static_cast<time_t>(mtime_ns / 1'000'000'000LL),
                                    static_cast<long>(mtime_ns % 1'000'000'000LL)}};
        if (::futimens(fd, times) != 0) err = errno;
    }
    // A full disk may show only when the file is closed (on a network file system).
    const int closed = close_checked(fd);
    // The first error is the one reported.
    if (err == 0) err = closed;
    if (err == 0 && ::renameat(dir_.get(), temporary.c_str(), dir_.get(), name.c_str()) != 0)
        err = errno;
    if (err != 0) ::unlinkat(dir_.get(), temporary.c_str(), 0);
    return err;
}

bool OutputFolder::stamp(const std::string &name, FileStamp &out) const {
    struct stat st {};
    // A link or folder gives false and leaves out unchanged.
    if (::fstatat(dir_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return false;
    out = {static_cast<long long>(st.st_size), mtime_of(st)};
    return true;
}

int OutputFolder::read_file(const std::string &name, std::string &bytes) const {
    const int fd = ::openat(dir_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    // Closes fd on each return below, after the returned errno has been read.
    const Descriptor held(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    return read_whole(fd, bytes);
}

int OutputFolder::remove(const std::string &name) const {
    // A file that is already gone counts as removed.
    if (::unlinkat(dir_.get(), name.c_str(), 0) == 0 || errno == ENOENT) return 0;
    return errno;
}

} // namespace host
