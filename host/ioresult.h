// The pending I/O error: set by the first failing operation, read and cleared by IORESULT.
// Every I/O operation of the host consults it; nothing here writes or ends anything.
#pragma once

namespace host {

/// Sets the pending I/O error number unless one is pending already (the first failure wins).
void set_io_error(int code);

/// The pending I/O error number (0 when none), without clearing it.
int pending_io();

/// Returns the pending I/O error number and clears it.
int IORESULT();

} // namespace host
