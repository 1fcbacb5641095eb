#include "host/posix/outputfolder.h"

#include "host/posix/linkrule.h"
#include "host/posix/replacement.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

FileStamp stamp_of(const struct stat &st) {
    return {static_cast<unsigned long long>(st.st_dev),
            static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_size),
            {static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec},
            {static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec}};
}

} // namespace

SourceFile open_source(const std::string &name) {
    SourceFile source;
    RuleOpen opened = open_by_rule(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    source.fd = OwnedFd(opened.fd);
    source.err = opened.err;
    source.refused = opened.refused != Refusal::none;
    if (opened.fd < 0) return source;
    if (!S_ISREG(opened.st.st_mode)) {
        source.err = S_ISDIR(opened.st.st_mode) ? EISDIR : EINVAL;
        source.fd = OwnedFd();
        return source;
    }
    source.stamp = stamp_of(opened.st);
    return source;
}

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

bool is_current_folder(const std::string &path) {
    struct stat here {};
    struct stat there {};
    return ::stat(".", &here) == 0 && ::stat(path.c_str(), &there) == 0 &&
           here.st_dev == there.st_dev && here.st_ino == there.st_ino;
}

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

int OutputFolder::make_folder(const std::string &name) const {
    if (::mkdirat(dir_.get(), name.c_str(), 0777) == 0) return 0;
    const int err = errno;
    struct stat st {};
    if (err == EEXIST && ::fstatat(dir_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(st.st_mode))
        return 0;
    return err;
}

int OutputFolder::write_file(const std::string &name, std::string_view bytes,
                             const FileTime *mtime) const {
    if (mtime == nullptr) return replace_whole(dir_.get(), name, bytes, nullptr);
    const timespec when{static_cast<time_t>(mtime->sec), mtime->nsec};
    return replace_whole(dir_.get(), name, bytes, &when);
}

bool OutputFolder::stamp(const std::string &name, FileStamp &out) const {
    struct stat st {};
    if (::fstatat(dir_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return false;
    out = stamp_of(st);
    return true;
}

int OutputFolder::read_file(const std::string &name, std::string &bytes) const {
    const int fd = ::openat(dir_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    const OwnedFd held(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    return read_whole(fd, bytes);
}

int OutputFolder::remove(const std::string &name) const {
    if (::unlinkat(dir_.get(), name.c_str(), 0) == 0 || errno == ENOENT) return 0;
    return errno;
}

} // namespace host
