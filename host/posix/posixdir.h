// Directory search over the Linux file system.
#pragma once

#include "host/base/dirsource.h"

namespace host {

/// The file system as a source of directory entries. The pattern's directory part (all
/// before its last "/", "." without one; "\" is an ordinary character of Linux names) may
/// be of any length. Entries whose names match the last component come in byte order of
/// their names, judged as scan_folder judges them, with the attributes it gives (never
/// READONLY); SIZE is 0: nothing in the program reads them, and they would cost a status
/// call per entry. A batched listing (plan_listing) scans each folder once for all its
/// patterns and keeps only the first room entries of its delivery order; a FINDFIRST of
/// anything else scans on its own.
DirSource &file_system_source();

} // namespace host
