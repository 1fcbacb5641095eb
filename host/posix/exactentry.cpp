/*
 * Tells spellings apart by reading the folder's own listing, since a lookup by name may ignore
 * case.
 */
#include "host/posix/exactentry.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

bool has_exact_entry(int fd, const std::string &path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    const int held = ::openat(fd, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0) return false;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::fdopendir(held), ::closedir);
    // fdopendir takes over held only when it succeeds, so after a failure it is still ours to
    // close.
    if (dir == nullptr) {
        ::close(held);
        return false;
    }
    while (const dirent *e = ::readdir(dir.get()))
        if (last == e->d_name) return true;
    return false;
}

bool is_case_blind(int fd) {
    struct stat st {};
    // On a case-blind folder THUMBS reaches thumbs, yet the listing has no THUMBS.
    return ::fstatat(fd, "THUMBS", &st, AT_SYMLINK_NOFOLLOW) == 0 && !has_exact_entry(fd, "THUMBS");
}

} // namespace host
