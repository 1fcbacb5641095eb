/*
 * Tries without blocking first, so waiting is called only when the lock is taken.
 */
#include "host/posix/folderlock.h"

#include <cerrno>
#include <sys/file.h>

namespace host {

int lock_folder(int fd, const std::function<void()> &waiting) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EWOULDBLOCK) return errno;
    waiting();
    // A signal that interrupts the wait only restarts it.
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

} // namespace host
