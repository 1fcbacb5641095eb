// Directory search over the Linux file system.
#pragma once

#include "host/base/dirsource.h"

namespace host {

/// The file system as a source of directory entries. The pattern's directory part (all
/// before its last "/", "." without one; "\" is an ordinary character of Linux names) may
/// be of any length. Entries whose names match the last component come in byte order of
/// their names; "." and ".." never come. Each entry is judged by its name and the type the
/// folder records: only a symbolic link (followed) or an entry of unknown type is examined,
/// and one that cannot be (a dangling link) is passed over. ATTR holds HIDDEN (a name that
/// starts with "."), DIRECTORY, ARCHIVE (a regular file) or SYSFILE (anything else); never
/// READONLY, and SIZE is 0: nothing in the program reads them, and they would cost a status
/// call per entry. A planned listing (plan_listing) reads each folder once.
DirSource &file_system_source();

} // namespace host
