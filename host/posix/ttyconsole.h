// The real console device: the controlling terminal, or standard input and output without one.
#pragma once

#include "host/base/consoledev.h"

#include <memory>

namespace host {

/// Opens the controlling terminal (standard input and output when there is none) and puts
/// it into key-at-a-time mode without echo; the device restores the terminal when destroyed.
std::unique_ptr<ConsoleDevice> open_terminal();

/// Puts the terminal back as it was found and silences the speaker; async-signal-safe.
void restore_terminal() noexcept;

/// Takes the terminal over again after the program was stopped and continued, when it is
/// in the foreground; async-signal-safe.
void reapply_terminal() noexcept;

} // namespace host
