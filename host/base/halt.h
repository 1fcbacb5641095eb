// Ending the program from any depth, with the exit status it gives back to the system.
#pragma once

#include <string>

namespace host {

/// Thrown by HALT to end the program from any depth; run_program turns it into the exit status.
struct ProgramEnd {
    int status;          // exit status, 0..255
    std::string message; // a line for standard error once the terminal is given back, or empty
};

/// Ends the program at once with the given exit status (0 for the program's own stops).
[[noreturn]] void HALT(int status = 0);

/// Ends the program as HALT does, and writes message (whole lines) to standard error once the
/// terminal has been given back.
[[noreturn]] void end_program(int status, std::string message);

} // namespace host
