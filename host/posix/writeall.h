// Writing a whole buffer to a descriptor, as every output of the program must.
#pragma once

#include <string_view>

namespace host {

/// Writes every byte of bytes to fd: again after an interruption, and after waiting when a
/// descriptor that does not block is full. Returns 0, or the errno of the write that failed
/// (EIO for a write that took nothing and named no reason); async-signal-safe.
int write_all(int fd, std::string_view bytes) noexcept;

} // namespace host
