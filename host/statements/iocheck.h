// The error test that follows every I/O statement, and the place of the statement it names.
#pragma once

#include "host/base/ioresult.h"

#include <cstdint>
#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif

namespace host {

/// Where a statement stands in the source: its file and line.
struct Site {
    const char *file; // the source file by its path in the tree, as the build names it
    unsigned line;    // the line, from 1
};

/// The site of the call that this is a default argument of: a statement that takes
/// `Site at = here()` as its last parameter knows the line it was written on. Where the
/// standard library lacks source_location (clang before 15 on libstdc++), the compiler's
/// builtins that it is made of serve.
#ifdef __cpp_lib_source_location
constexpr Site here(std::source_location at = std::source_location::current()) {
    return {at.file_name(), static_cast<unsigned>(at.line())};
}
#else
constexpr Site here(const char *file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return {file, line};
}
#endif

/// Writes the I/O error report of the pending error for the statement at `at` and ends the
/// program, as IOCHECK describes.
[[noreturn]] void report_io_error(Site at);

/// The error test: when an error is pending, clears it, writes "IO-Error N at 0x" and the
/// eight-digit id of the statement at `at` as a console line of its own, and ends the
/// program with status N (255 when N does not fit), naming on standard error the file and the
/// reason when the error has them.
inline void IOCHECK(Site at = here()) {
    if (pending_io() != 0) report_io_error(at);
}

/// The id written by the error test for the statement at file (its whole path in the tree)
/// and line: stable across runs and build folders, distinct for files of one name.
std::uint32_t statement_id(const char *file, unsigned line);

/// The exit status that reports error number n: n when it lies in 1 to 255, else 255.
int exit_status(int n);

} // namespace host
