// Directory search over the Linux file system.
#pragma once

#include "host/base/dirsource.h"

namespace host {

/// The file system as a source of directory entries. The pattern's directory part (all
/// before its last "/", "." without one; "\" is an ordinary character of Linux names) may
/// be of any length. Entries whose names match the last component come in byte order of
/// their names, judged as scan_folder judges them, with the attributes it gives (never
/// READONLY); no size or time, which nothing in the program reads and which would cost a
/// status call per entry. A batched listing (plan_listing) scans each folder once for all its
/// patterns and keeps only the first room entries of its delivery order; a FINDFIRST of
/// anything else scans on its own.
DirSource &file_system_source();

} // namespace host
