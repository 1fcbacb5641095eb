// The pending I/O error: set by the first failing operation, read and cleared by IORESULT.
// Every I/O operation of the host consults it; nothing here writes or ends anything.
#pragma once

#include <string>
#include <string_view>

namespace host {

/// Sets the pending I/O error number unless one is pending already (the first failure wins),
/// for a failure that concerns no named file.
void set_io_error(int code);

/// The same for a failure on the file or folder name, for the given reason (the system's,
/// as strerror words it, or the program's own refusal in the same manner).
void set_io_error(int code, std::string_view name, std::string_view reason);

/// Sets the pending error for the failure errno err of a system call on name.
void set_system_error(int code, std::string_view name, int err);

namespace detail {
/// The pending I/O error number, 0 when none; DOS numbers, below 256. Only the functions of
/// this header set and clear it: it is here so that the test of every statement, which finds
/// it 0 almost always, is a read of one number.
inline int pending = 0;
} // namespace detail

/// The pending I/O error number (0 when none), without clearing it.
inline int pending_io() {
    return detail::pending;
}

/// What the pending error concerns, as "name: reason"; empty when none is pending or it
/// names no file.
std::string pending_cause();

/// The line that says cause ("name: reason") on standard error, as Linux programs say what
/// failed: "snapleaf: ", cause and a line end. No error.
std::string error_line(std::string_view cause);

/// Returns the pending I/O error number and clears it.
int IORESULT();

} // namespace host
