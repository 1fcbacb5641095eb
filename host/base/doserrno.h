// Linux errno values as the DOS error numbers that the program reports.
#pragma once

namespace host {

/// The kind of file operation that failed; the same errno can mean different things.
enum class IoOp { open, create, read, write, close, erase, opendir };

/// The DOS error number for errno err from operation op; parent_found tells, for ENOENT
/// of a plain open, whether the directory part of the name exists (2) or not (3).
int dos_code(int err, IoOp op, bool parent_found);

} // namespace host
