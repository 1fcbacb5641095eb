// The signals whose default action ends the program.
#pragma once

#include <array>
#include <csignal>

namespace host {

/// Every signal that would end the program and can be caught: one ignored at the start stays
/// ignored, their handler gives the terminal back and passes on the console output gathered
/// so far, and a flush holds them off while it writes. SIGPIPE and SIGXFSZ are not here: they
/// are ignored, so that a closed pipe or a file-size limit is an ordinary write error.
inline constexpr std::array terminating_signals{
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
    SIGXCPU,   SIGPOLL, SIGSYS,  SIGTRAP, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

} // namespace host
