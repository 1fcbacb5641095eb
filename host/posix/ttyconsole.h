// The real console device: the controlling terminal, or standard input and output without one.
#pragma once

#include "host/base/consoledev.h"

#include <memory>

namespace host {

/// Opens the controlling terminal (standard input and output when there is none) and reads
/// its mode; the device puts it into key-at-a-time mode without echo only during a key
/// reading (begin_keys to end_keys), and leaves it as found when destroyed.
std::unique_ptr<ConsoleDevice> open_terminal();

/// Puts the terminal back as it was found and silences the speaker; async-signal-safe.
void restore_terminal() noexcept;

/// Notes that the program was stopped and continued, and takes the terminal over again when
/// a key reading is under way and the program is in the foreground; async-signal-safe.
void reapply_terminal() noexcept;

} // namespace host
