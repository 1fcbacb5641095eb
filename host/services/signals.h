// Leaving the terminal as it was found when a signal ends or stops the program.
#pragma once

namespace host {

/// Installs handlers that restore the terminal and the speaker and pass on gathered console
/// output before a fatal or stopping signal takes effect, and take the terminal again when
/// the program is continued; a terminating signal ignored at the start stays ignored. SIGPIPE
/// and SIGXFSZ are ignored, so that a closed pipe or a file-size limit is an ordinary write
/// error.
void install_signals();

} // namespace host
