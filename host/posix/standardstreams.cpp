#include "host/posix/standardstreams.h"

#include "host/posix/writeall.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace host {

// A closed standard stream would hand its number to the next file opened, and console
// text would then land in the report or a page: give each closed one /dev/null.
void keep_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

bool write_stdout(std::string_view text) {
    return write_all(STDOUT_FILENO, text) == 0;
}

bool write_stderr(std::string_view text) {
    return write_all(STDERR_FILENO, text) == 0;
}

} // namespace host
