// Standard output, where a program's answers to --help and --version go, so that they can
// be redirected or piped like those of any other program; standard error for complaints.
#pragma once

#include <string_view>

namespace host {

/// Writes text to standard output, all of it; false when a write fails (a full disk, a
/// closed pipe). Leaves no error pending: the caller decides what a failure means.
bool write_stdout(std::string_view text);

/// Writes text to standard error, all of it; false when a write fails. Leaves no error
/// pending.
bool write_stderr(std::string_view text);

} // namespace host
