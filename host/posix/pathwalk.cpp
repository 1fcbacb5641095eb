#include "host/posix/pathwalk.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace host {

namespace {

// Components still to walk, the next one last: taking one, or putting a link's in front of
// the rest, happens at the back.
using Components = std::vector<std::string>;

// Puts the components of name in front of rest, in order; empty ones and "." stand for
// nothing and are dropped.
void put_components(std::string_view name, Components &rest) {
    while (!name.empty()) {
        const std::size_t slash = name.rfind('/');
        const std::string_view part =
            slash == std::string_view::npos ? name : name.substr(slash + 1);
        if (!part.empty() && part != ".") rest.emplace_back(part);
        if (slash == std::string_view::npos) break;
        name = name.substr(0, slash);
    }
}

Components components(std::string_view name) {
    Components parts;
    put_components(name, parts);
    return parts;
}

// The target of the symbolic link open (O_PATH) as fd, read from the link itself; false with
// errno on failure.
bool read_link(int fd, std::string &target) {
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(fd, "", buf.data(), buf.size());
        if (n < 0) return false;
        if (static_cast<std::size_t>(n) < buf.size()) {
            target.assign(buf, 0, static_cast<std::size_t>(n));
            return true;
        }
        buf.resize(buf.size() * 2);
    }
}

OwnedFd open_folder(int at, const char *name) {
    return OwnedFd(::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC));
}

Walked failed(int err) {
    Walked w;
    w.err = err;
    return w;
}

Walked refused(Refusal why) {
    Walked w;
    w.refused = why;
    return w;
}

// Walks the components rest from the folder start, links followed as walk_name follows them.
// Held beneath start, a walk keeps every folder it entered open, and ".." goes back to the
// one before instead of asking the kernel for the folder's parent: each folder is then one
// reached by going down from start, whatever is renamed meanwhile, and the walk cannot come
// out anywhere else.
Walked walk_parts(OwnedFd start, Components rest, bool follow_last, bool beneath) {
    std::vector<OwnedFd> entered; // the folders entered, start first: beneath, every one on
                                  // the way down; else only the one the walk is in
    entered.push_back(std::move(start));
    int links = 0;
    for (;;) {
        OwnedFd &folder = entered.back();
        if (rest.empty()) return {std::move(folder), ".", 0, Refusal::none}; // the folder itself
        const std::string part = std::move(rest.back());
        rest.pop_back();
        const bool last = rest.empty();
        if (beneath && part == "..") {
            if (entered.size() == 1) return refused(Refusal::leaves_folder);
            entered.pop_back();
            continue;
        }
        if (last && !follow_last) return {std::move(folder), part, 0, Refusal::none};
        // O_PATH with O_NOFOLLOW opens a link itself: its owner and target are then the link's
        // for good, whatever is renamed over its name meanwhile.
        OwnedFd next(::openat(folder.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (next.get() < 0) {
            // A last component that is not there yet is a file to be made.
            if (last && errno == ENOENT)
                return {std::move(folder), part, 0, Refusal::none, true, false, {}};
            return failed(errno);
        }
        if (::fstat(next.get(), &st) != 0) return failed(errno);
        if (S_ISLNK(st.st_mode)) {
            if (!trusted_owner(st.st_uid)) return refused(Refusal::foreign_link);
            // A second name of the user's link, in a folder others may write, is theirs to
            // have made there, as a second name of a file is.
            if (st.st_nlink > 1 && shared_folder(folder.get())) return refused(Refusal::hard_links);
            std::string target;
            if (++links > max_links) return failed(ELOOP);
            if (!read_link(next.get(), target)) return failed(errno);
            put_components(target, rest);
            if (target.starts_with('/')) {
                if (beneath) return refused(Refusal::leaves_folder);
                entered.clear();
                entered.push_back(open_folder(AT_FDCWD, "/"));
                if (entered.back().get() < 0) return failed(errno);
            }
            continue;
        }
        if (last) return {std::move(folder), part, 0, Refusal::none, true, true, st};
        if (!S_ISDIR(st.st_mode)) return failed(ENOTDIR);
        if (beneath) {
            entered.push_back(std::move(next));
        } else {
            folder = std::move(next);
        }
    }
}

} // namespace

OwnedFd &OwnedFd::operator=(OwnedFd &&other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

OwnedFd::~OwnedFd() {
    if (fd_ >= 0) ::close(fd_);
}

bool trusted_owner(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

Walked walk_name(int at, std::string_view name, bool follow_last) {
    if (name.empty()) return failed(ENOENT);
    // The current folder needs no descriptor of its own: the program never changes it.
    OwnedFd start = name.front() == '/' ? open_folder(AT_FDCWD, "/")
                    : at == AT_FDCWD    ? OwnedFd(AT_FDCWD)
                                        : OwnedFd(::fcntl(at, F_DUPFD_CLOEXEC, 0));
    if (start.get() == -1) return failed(errno);
    return walk_parts(std::move(start), components(name), follow_last, false);
}

Walked walk_on(Walked w, LastLink how) {
    if (w.err != 0 || w.refused != Refusal::none || w.looked) return w;
    w.looked = true;
    w.exists = ::fstatat(w.folder.get(), w.last.c_str(), &w.st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!w.exists && errno != ENOENT) w.err = errno;
    if (how == LastLink::kept || !w.exists || !S_ISLNK(w.st.st_mode)) return w;
    return walk_parts(std::move(w.folder), {w.last}, true, how == LastLink::beneath);
}

bool folder_status(int fd, struct stat &st) {
    return ::fstatat(fd, "", &st, AT_EMPTY_PATH) == 0;
}

bool shared_folder(int fd, bool *sticky) {
    struct stat st {};
    const bool known = folder_status(fd, st);
    if (sticky != nullptr) *sticky = known && (st.st_mode & S_ISVTX) != 0;
    return known && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

} // namespace host
