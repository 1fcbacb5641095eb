// The file-existence test.
#pragma once

#include "host/shortstr.h"

namespace util {

/// True when name is not empty and names a file that opens for reading and writing; a
/// directory or a read-only file gives false. Leaves no error pending.
bool FILEXIST(host::STRING name);

} // namespace util
