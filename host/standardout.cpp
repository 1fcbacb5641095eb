#include "host/standardout.h"

#include "host/writeall.h"

#include <unistd.h>

namespace host {

bool write_stdout(std::string_view text) {
    return write_all(STDOUT_FILENO, text) == 0;
}

bool write_stderr(std::string_view text) {
    return write_all(STDERR_FILENO, text) == 0;
}

} // namespace host
