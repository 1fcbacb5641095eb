// The signals that end the program from outside.
#pragma once

#include <array>
#include <csignal>

namespace host {

/// Ctrl-C, kill, a closed terminal and Ctrl-\: one ignored at the start stays ignored, and
/// their handler passes on the console output gathered so far.
inline constexpr std::array<int, 4> terminating_signals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

} // namespace host
