/*
 * Both writers share one loop that goes on after a short write until the whole text is out.
 */
#include "host/standardout.h"

#include <cerrno>
#include <unistd.h>

namespace host {

namespace {

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        // An interrupted write is retried; a result of 0 counts as failure, or the loop could
        // spin.
        if (put > 0)
            text.remove_prefix(static_cast<std::size_t>(put));
        else if (!(put < 0 && errno == EINTR))
            return false;
    }
    return true;
}

} // namespace

bool write_stdout(std::string_view text) {
    return write_all(STDOUT_FILENO, text);
}

bool write_stderr(std::string_view text) {
    return write_all(STDERR_FILENO, text);
}

} // namespace host
