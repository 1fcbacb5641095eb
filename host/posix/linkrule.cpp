#include "host/posix/linkrule.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

bool own(const struct stat &link) {
    return link.st_uid == ::geteuid();
}

bool same_file(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The link at name, still the user's own, names the file open on fd.
bool still_names(const std::string &name, int fd) {
    struct stat link {};
    struct stat named {};
    struct stat opened {};
    return ::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && own(link) &&
           ::stat(name.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 &&
           same_file(named, opened);
}

} // namespace

bool foreign_link(std::string_view name) {
    struct stat link {};
    return ::lstat(std::string(name).c_str(), &link) == 0 && S_ISLNK(link.st_mode) && !own(link);
}

RuleOpen open_by_link_rule(const std::string &name, int flags, mode_t mode) {
    // Not following at all is the common case, and it cannot be raced.
    const int fd = ::open(name.c_str(), flags | O_NOFOLLOW, mode);
    if (fd >= 0) return {fd, 0, false};
    if (errno != ELOOP) return {-1, errno, false};
    struct stat link {};
    if (::lstat(name.c_str(), &link) != 0) return {-1, errno, false};
    if (!S_ISLNK(link.st_mode)) return {-1, ELOOP, false}; // too many links in the folders above
    if (!own(link)) return {-1, 0, true};
    const int followed = ::open(name.c_str(), flags & ~O_TRUNC, mode);
    if (followed < 0) return {-1, errno, false};
    // Between the look and the open another user may have put a link of theirs in its place.
    if (!still_names(name, followed)) {
        ::close(followed);
        return {-1, 0, true};
    }
    struct stat st {};
    if ((flags & O_TRUNC) != 0 && ::fstat(followed, &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size > 0 && ::ftruncate(followed, 0) != 0) {
        const int err = errno;
        ::close(followed);
        return {-1, err, false};
    }
    return {followed, 0, false};
}

} // namespace host
