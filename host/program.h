// Command line and program end.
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

/// The number of command-line arguments after the program name.
int PARAMCOUNT();

/// Argument i (1 = the first), whole; empty when there is no such argument.
std::string PARAMSTR(int i);

/// Keeps the command line, takes the character set from the locale, takes over the console
/// and runs body; then ends the last console line and passes on gathered output, with the
/// I/O error report when that fails or an error is still pending; then gives the terminal back
/// and writes the message of an end_program to standard error. Returns the exit status to
/// give back to the system, also after a HALT or an I/O error report.
int run_program(int argc, char **argv, void (*body)());

} // namespace host
