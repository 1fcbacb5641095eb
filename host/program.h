// Command line and program end.
#pragma once

#include "host/shortstr.h"

namespace host {

/// Thrown by HALT to end the program from any depth; run_program turns it into the exit status.
struct ProgramEnd {
    int status; // exit status, 0..255
};

/// Ends the program at once with the given exit status (0 for the program's own stops).
[[noreturn]] void HALT(int status = 0);

/// The number of command-line arguments after the program name.
int PARAMCOUNT();

/// Argument i (1 = the first), cut to 255 characters; empty when there is no such argument.
STRING PARAMSTR(int i);

/// Keeps the command line, takes the character set from the locale, takes over the console
/// and runs body; then ends the last console line and passes on gathered output, with the
/// I/O error report when that fails or an error is still pending. Returns the exit status to
/// give back to the system, also after a HALT or an I/O error report.
int run_program(int argc, char **argv, void (*body)());

} // namespace host
