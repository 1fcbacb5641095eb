// Whether a person watches the terminal a stream goes to: the program is its foreground job.
#pragma once

namespace host {

/// True when fd is a terminal and the program's process group is that terminal's foreground
/// one (tcgetpgrp); false for a background job, which would write over the shell's prompt,
/// and for anything but a terminal. No error.
bool in_terminal_foreground(int fd);

} // namespace host
