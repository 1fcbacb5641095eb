// Leaving the terminal as it was found when a signal ends or stops the program.
#pragma once

namespace host {

/// Installs handlers that restore the terminal and the speaker before a fatal or stopping
/// signal takes effect and take the terminal again when the program is continued; SIGPIPE
/// and SIGXFSZ are ignored, so that a closed pipe or a file-size limit is an ordinary write
/// error.
void install_signals();

} // namespace host
