// Directory search: FINDFIRST and FINDNEXT over a replaceable source of entries.
#pragma once

#include "host/base/dirsource.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace host {

extern std::int16_t DOSERROR; ///< result code of the last search call: 0, 2, 3, 18, 152, ...

/// Announces a listing: FINDFIRST is to be asked for each of patterns in this order, each
/// with the mask attr, and the caller keeps at most room entries of all of them together.
/// The file system then reads each folder once for all of its patterns, at the first of
/// these FINDFIRST calls, and keeps only the first room entries of the listing's delivery
/// order (each pattern's matches in turn), so that a folder of any size costs no more memory
/// than the caller's tables; a pattern whose matches lie beyond them gives 18. A FINDFIRST
/// for anything else, or for a pattern a second time, searches on its own. No error.
void plan_listing(std::span<const std::string> patterns, std::uint16_t attr, int room);

/// Starts a search and sets DOSERROR: 0 with an entry in r, 18 when nothing matched,
/// 3 when the directory cannot be found, 4 or 5 when it cannot be opened, 152 on a read
/// failure.
void FINDFIRST(std::string_view pattern, std::uint16_t attr, SEARCHREC &r);

/// Continues r's search and sets DOSERROR: 0 with the next entry in r, else 18.
void FINDNEXT(SEARCHREC &r);

/// Routes searches to src (a test double), or back to the file system when src is null.
void use_dir_source(DirSource *src);

} // namespace host
