// The pending I/O error and the error test that follows every I/O statement.
#pragma once

#include <cstdint>

namespace host {

/// Sets the pending I/O error number unless one is pending already (the first failure wins).
void SETIOERROR(int code);

/// The pending I/O error number (0 when none), without clearing it.
int PENDINGIO();

/// Returns the pending I/O error number and clears it.
int IORESULT();

/// The error test: when an error is pending, clears it, writes "IO-Error N at 0x" and the
/// eight-digit id of the calling statement (its file and line, filled in at the call) as a
/// console line of its own, and ends the program with status N (255 when N does not fit).
void IOCHECK(const char *file = __builtin_FILE(), unsigned line = __builtin_LINE());

/// The id written by the error test for the statement at file and line: stable across runs.
std::uint32_t STATEMENTID(const char *file, unsigned line);

/// The exit status that reports error number n: n when it lies in 1 to 255, else 255.
int EXITSTATUS(int n);

} // namespace host
