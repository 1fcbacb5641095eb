// Resolving a name one component at a time from descriptors the program holds, so that what
// is checked is what is used: every symbolic link on the way, at any depth, is judged on the
// descriptor of the link itself before it is followed, and the name is never looked up again
// by the kernel, which would follow whatever link another user has put there meanwhile.
// A walk held beneath a folder asks the kernel for one plain component at a time and never
// for "..", which takes it back to the folder it came down from: it stays beneath that folder
// on every kernel, whatever is renamed meanwhile, and no link is followed but by the walk
// itself, judged first.
#pragma once

#include "host/base/filestore.h"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>

namespace host {

/// The most links a walk follows, as the kernel does.
inline constexpr int max_links = 40;

/// A descriptor owned alone: closed when it goes. AT_FDCWD, which names the current folder
/// and needs no closing, may stand in its place.
class OwnedFd {
  public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) : fd_(fd) {}
    OwnedFd(OwnedFd &&other) noexcept : fd_(other.release()) {}
    OwnedFd &operator=(OwnedFd &&other) noexcept;
    OwnedFd(const OwnedFd &) = delete;
    OwnedFd &operator=(const OwnedFd &) = delete;
    ~OwnedFd();

    /// The descriptor, -1 when none.
    int get() const { return fd_; }
    /// Gives the descriptor up to the caller, who must close it.
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_ = -1; // the descriptor, -1 when none
};

/// True when a symbolic link of this owner may be followed: it is the running user's own, or
/// root's, whose links every user must trust anyway.
bool trusted_owner(uid_t owner);

/// Where a walk led: the folder that holds the name's last component, held open (O_PATH), and
/// that component as it is named there, which was no symbolic link when it was looked at (or
/// was not there at all).
struct Walked {
    OwnedFd folder;                  // the folder (AT_FDCWD for the current one), -1 after a
                                     // failure or refusal
    std::string last;                // the last component ("." for a name that ends in one)
    int err = 0;                     // errno of a failed walk, 0 otherwise
    Refusal refused = Refusal::none; // why the walk was refused: a link of another user, a
                                     // link with other names in a shared folder, or one that
                                     // left the folder it was bound to
    bool looked = false;             // the last component has been looked at: exists and st
    bool exists = false;             // something bore its name then
    struct stat st {};               // its status then, not followed, when it existed
};

/// Walks name from the folder at (AT_FDCWD for the current folder; an absolute name starts at
/// "/"): every folder part is entered, and every symbolic link met is followed only when
/// trusted_owner allows and, in a folder others may write, only when it has no other names,
/// by reading the link through a descriptor of the link itself; follow_last says whether a
/// link as the last component is followed too. More than max_links links give ELOOP. No
/// error is left pending.
Walked walk_name(int at, std::string_view name, bool follow_last);

/// How a walk treats a symbolic link as the name's last component.
enum class LastLink {
    kept,     // not followed: the link itself is where the walk ends
    followed, // followed wherever it leads, as the folder part of a name is
    beneath   // followed only while it stays beneath the folder it lies in: every ".." on the
              // way must come back out of a folder entered, and an absolute target leads out
};

/// Where a walk that stopped before its last component (follow_last false) leads once that
/// component is followed as how says, should it be a symbolic link: walked on from its
/// folder as walk_name walks, refused with leaves_folder when beneath does not hold; w itself
/// when it is none, when how is kept, or when w failed. The last component is looked at
/// (looked, exists, st) once, if it was not yet. No error.
Walked walk_on(Walked w, LastLink how = LastLink::followed);

/// The status of the folder open as fd (AT_FDCWD too) into st; false when it cannot be had.
bool folder_status(int fd, struct stat &st);

/// True when the folder open as fd may be written by users other than its owner (group or
/// others have write permission); sticky tells whether it is a sticky folder. False when it
/// cannot be examined.
bool shared_folder(int fd, bool *sticky = nullptr);

} // namespace host
