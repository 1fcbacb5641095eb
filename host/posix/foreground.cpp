/*
 * Compares process groups only after isatty has confirmed a terminal.
 */
#include "host/posix/foreground.h"

#include <unistd.h>

namespace host {

bool in_terminal_foreground(int fd) {
    return ::isatty(fd) == 1 && ::tcgetpgrp(fd) == ::getpgrp();
}

} // namespace host
