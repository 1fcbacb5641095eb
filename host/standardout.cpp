#include "host/standardout.h"

#include <cerrno>
#include <unistd.h>

namespace host {

bool write_stdout(std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = ::write(STDOUT_FILENO, text.data(), text.size());
        if (put > 0)
            text.remove_prefix(static_cast<std::size_t>(put));
        else if (!(put < 0 && errno == EINTR))
            return false;
    }
    return true;
}

} // namespace host
