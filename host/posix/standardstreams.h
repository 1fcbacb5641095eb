// The standard streams: kept open, and standard output and standard error, where a program's
// answers to --help and --version and its lines for the user's shell go, so that they can be
// redirected or piped like those of any other program.
#pragma once

#include <string_view>

namespace host {

/// Gives each closed standard stream (0, 1, 2) /dev/null, so that none lends its number to a
/// file the program opens next. No error.
void keep_standard_streams();

/// Writes text to standard output, all of it; false when a write fails (a full disk, a
/// closed pipe), errno then telling why. Leaves no error pending: the caller decides what a
/// failure means.
bool write_stdout(std::string_view text);

/// Writes text to standard error, all of it; false when a write fails, as write_stdout.
bool write_stderr(std::string_view text);

} // namespace host
