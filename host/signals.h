// Leaving the terminal as it was found when a signal ends or stops the program.
#pragma once

namespace host {

/// Installs handlers that restore the terminal and the speaker before a fatal or stopping
/// signal takes effect; SIGPIPE is ignored so that a closed pipe is an ordinary write error.
void INSTALLSIGNALS();

} // namespace host
