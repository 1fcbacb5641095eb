#include "host/posix/folderscan.h"

#include "host/base/dirsource.h"
#include "host/base/doscodes.h"
#include "host/base/doserrno.h"
#include "host/base/wildmatch.h"
#include "host/posix/fexpand.h"
#include "host/posix/pathwalk.h"
#include "host/posix/replacement.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// Opens a folder for reading however long its name: a name longer than the system takes
// whole is opened a stretch of components at a time. The current folder is read as itself:
// its name may lead elsewhere by now (a file system mounted over it) or through a folder the
// user may not search, while the pages and the report are written right here. Null with
// errno on failure. here tells that folder is the current folder.
DIR *open_folder(const std::string &folder, bool here) {
    if (here) return ::opendir(".");
    if (folder.size() < PATH_MAX) return ::opendir(folder.c_str());
    int at = AT_FDCWD;
    std::string_view rest(folder);
    while (rest.size() >= PATH_MAX) {
        const auto cut = rest.rfind('/', PATH_MAX - 1);
        const int next = cut == std::string_view::npos || cut == 0
                             ? -1
                             : ::openat(at, std::string(rest.substr(0, cut)).c_str(),
                                        O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int err = cut == std::string_view::npos || cut == 0 ? ENAMETOOLONG : errno;
        if (at != AT_FDCWD) ::close(at);
        if (next < 0) {
            errno = err;
            return nullptr;
        }
        at = next;
        rest.remove_prefix(cut + 1);
    }
    const int fd = ::openat(at, std::string(rest).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int err = errno;
    ::close(at);
    DIR *d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (fd >= 0 && d == nullptr) {
        err = errno;
        ::close(fd);
    }
    errno = err;
    return d;
}

// The status of what a symbolic link in the folder leads to, every link on the way judged as
// the opens judge them; false for a link of another user, which is no picture of the
// user's, and for one that leads nowhere.
bool followed_status(int dirfd, const char *name, struct stat &st) {
    const Walked w = walk_name(dirfd, name, true);
    return w.err == 0 && w.refused == Refusal::none &&
           ::fstatat(w.folder.get(), w.last.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The attribute byte of an entry from its name and the type the folder records; a link is
// followed, and an entry of unknown type examined. None when the entry cannot be examined or
// is to be passed over.
std::optional<std::uint8_t> attributes(int dirfd, const dirent &e) {
    unsigned type = e.d_type;
    if (type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(dirfd, e.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
        type = IFTODT(st.st_mode);
    }
    if (type == DT_LNK) {
        struct stat st {};
        if (!followed_status(dirfd, e.d_name, st)) return std::nullopt;
        type = IFTODT(st.st_mode);
    }
    std::uint8_t a = e.d_name[0] == '.' ? HIDDEN : 0;
    a |= type == DT_DIR ? DIRECTORY : type == DT_REG ? ARCHIVE : SYSFILE;
    return a;
}

} // namespace

int scan_folder(const std::string &folder, std::span<const std::string_view> patterns,
                std::uint16_t attr, const FolderMatch &match) {
    // The pages and the report are written in the current folder: its listing also sweeps
    // what killed runs left half written.
    const bool here = folder == current_folder();
    DIR *d = open_folder(folder, here);
    if (d == nullptr) return dos_code(errno, IoOp::opendir, true);
    int code = dos::found;
    for (;;) {
        errno = 0;
        const dirent *e = ::readdir(d);
        if (e == nullptr) {
            if (errno != 0) code = dos::drive_not_ready;
            break;
        }
        const std::string_view name(e->d_name);
        if (name == "." || name == "..") continue;
        if (here && name.starts_with('.')) sweep_leftover(::dirfd(d), e->d_name);
        std::optional<std::uint8_t> found; // judged at the first pattern that it matches
        for (std::size_t k = 0; k < patterns.size(); ++k) {
            if (!wild_match(patterns[k], name)) continue;
            if (!found) found = attributes(::dirfd(d), *e);
            if (!found || (*found & ~(attr | READONLY | ARCHIVE)) != 0) break;
            match(k, name, *found);
        }
    }
    ::closedir(d);
    return code;
}

} // namespace host
