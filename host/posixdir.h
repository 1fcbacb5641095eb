// Directory search over the Linux file system.
#pragma once

#include "host/dirsearch.h"

namespace host {

/// The file system as a source of directory entries. Entries of the pattern's directory
/// whose names match its last component come in byte order of their names; "." and ".."
/// never come, an entry that cannot be examined (a dangling link) is passed over.
DIRSOURCE &FILESYSTEMSOURCE();

} // namespace host
