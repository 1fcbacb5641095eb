// Listing the entries of one search pattern into the lister's tables.
#pragma once

#include "host/base/shortstr.h"
#include "host/services/dirsearch.h"

#include <cstdint>
#include <string_view>

namespace dirlist {

/// Most codes other than 0 and 18 in a row that a listing accepts before it takes the
/// search as ended.
inline constexpr int max_bad_codes = 16;

/// Appends every entry that matches path (a directory part of any length and a wildcard name) under
/// the mask attr to the tables, keeps the volume label in VNAME and counts long-name entries. Shows
/// its own screens for a missing directory, an unknown code and a second label; ends the program
/// (status 0) on a drive that is not ready or a full table. An I/O failure of the console ends it
/// with the error report.
void DIRGET(std::string_view path, std::uint16_t attr);

/// Takes one delivered entry as a listing does: appends it, counts a long-name entry, or
/// keeps the volume label (the first one of a call replaces the last). False for a second
/// label of a listing, which is passed over: the caller may warn of it. No error.
bool take_entry(const host::SEARCHREC &r, bool first);

} // namespace dirlist
