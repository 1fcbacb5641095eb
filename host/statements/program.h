// The command line, and the run of the program from its start to its exit status.
#pragma once

#include <string>
#include <type_traits>

namespace host {

/// The number of command-line arguments after the program name.
int PARAMCOUNT();

/// Argument i (1 = the first), whole; empty when there is no such argument.
std::string PARAMSTR(int i);

/// Keeps the command line, takes the character set from the locale, takes over the console
/// and runs body(context); then ends the last console line and passes on gathered output, with the
/// I/O error report when that fails or an error is still pending; then gives the terminal back
/// and writes the message of an end_program to standard error. Returns the exit status to
/// give back to the system, also after a HALT or an I/O error report.
int run_program(int argc, char **argv, void (*body)(void *), void *context);

/// run_program with body() as the body, body being anything callable: a function, or a
/// lambda that reaches objects that must outlive the end of the run.
template <typename Body> int run_program(int argc, char **argv, Body &&body) {
    return run_program(
        argc, argv, [](void *b) { (*static_cast<std::remove_reference_t<Body> *>(b))(); },
        static_cast<void *>(&body));
}

} // namespace host
