// Leaving the terminal as it was found when a signal ends or stops the program.
#pragma once

namespace host {

/// Installs handlers that restore the terminal and the speaker and pass on gathered console
/// output before a signal that ends the program (terminating_signals) takes effect, give the
/// terminal back before a stop and take it again when the program is continued during a key
/// reading; a terminating signal ignored at the start stays ignored. SIGPIPE and SIGXFSZ are
/// ignored, so that a closed pipe or a file-size limit is an ordinary write error.
void install_signals();

} // namespace host
