/*
 * Repeats partial writes until the whole buffer has gone to the descriptor or a write fails for
 * good.
 */
#include "host/posix/writeall.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace host {

int write_all(int fd, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(put));
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else if (put < 0 && errno == EAGAIN) {
            // No time limit: it sleeps until fd has room, instead of spinning on EAGAIN.
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, -1);
        } else {
            return put < 0 ? errno : EIO;
        }
    }
    return 0;
}

} // namespace host
