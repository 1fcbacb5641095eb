// Files replaced whole: written as a file without a name (or, where the file system has
// none, under a temporary name beside the name they replace) and given the name once
// complete, so that a full disk, a failure or a kill leaves the old file as it was and no
// temporary file behind.
#pragma once

#include <ctime>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/types.h>

namespace host {

/// A replacement begun: its slot and the descriptor of its new file, open for writing.
struct Begun {
    int slot = -1; // the replacement's number, -1 on failure
    int fd = -1;   // the new file (unnamed, or under its temporary name), -1 on failure
    int err = 0;   // errno of a failure
};

/// Creates an unnamed file (or one of a temporary name) in the folder open as folder (AT_FDCWD for
/// the current one; a descriptor the replacement takes over and closes when it ends), to replace
/// last there (a name, or a subfolder's name and a name in it): with the permission bits of
/// keep_mode when it is not negative (those of the file it replaces), else as a new file, the umask
/// applied. With no_replace it is to take the name only when nothing bears it. At most a few
/// replacements are under way at once (EMFILE beyond). No error pending.
Begun begin_replacement(int folder, std::string_view last, int keep_mode, bool no_replace);

/// Gives the file of slot its name, over what bears it (with no_replace only when nothing
/// does: EEXIST otherwise), and ends the replacement; 0 or the errno of the failure, after
/// which no temporary file remains. An unnamed file is named through its descriptor, which
/// must still be open. Nothing for a slot dropped already.
int commit_replacement(int slot);

/// Removes the new file of slot and ends the replacement; its name keeps what it held.
void drop_replacement(int slot);

/// Removes the temporary file of every replacement under way (an unnamed file has none: it
/// goes with the process), as the program dies or fails: async-signal-safe. Their later
/// commits do nothing.
void drop_all_replacements() noexcept;

/// Removes name from the folder open as folder when it is a temporary file that a
/// replacement of a process no longer running left there (".NAME.PID-N.tmp", a process
/// killed before it could remove it): a regular file of the running user only, never the file
/// of a live process or another user. For a listing that the caller makes anyway; best effort,
/// no error.
void sweep_leftover(int folder, const char *name);

/// Removes from the folder open as folder (AT_FDCWD for the current one; it stays the
/// caller's) the temporary files that replacements of a process no longer running left there
/// (".NAME.PID-N.tmp", a process killed before it could remove them): regular files of the
/// running user only, as sweep_leftover judges them. One listing of the folder, plus a look
/// at each name of that form; best effort, no error.
void sweep_temporaries(int folder = AT_FDCWD);

/// Writes a file whole as last in the folder open as folder (which stays the caller's), its
/// bytes put by fill into the descriptor it is given (0, or the errno of its failure): a
/// replacement, given the modification time *mtime when mtime is not null, committed once
/// filled (and closed, for a file of a temporary name: a network file system may tell a full
/// disk only then); on failure dropped, and last keeps what it held. Returns 0 or the errno
/// of the failed step. Safe from several threads at once.
int replace_with(int folder, std::string_view last, const timespec *mtime,
                 const std::function<int(int)> &fill);

/// Writes bytes whole as last in the folder open as folder (which stays the caller's): a
/// replacement, given the modification time *mtime when mtime is not null, committed once
/// written (and closed, for a file of a temporary name: a network file system may tell a full
/// disk only then); on failure dropped, and last keeps what it held. Returns 0 or the
/// errno of the failed step. Safe from several threads at once.
int replace_whole(int folder, std::string_view last, std::string_view bytes, const timespec *mtime);

} // namespace host
