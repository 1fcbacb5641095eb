// Listing one search pattern into the lister's tables without a word to the console.
#pragma once

#include "dirlist/listing.h"

#include <cstdint>
#include <string_view>

namespace dirlist {

/// Appends the entries that match path under the mask attr to the tables of listing, each taken as
/// DIRGET takes it, but shows no screen and waits for nothing: the listing stops at the
/// first code other than 0 and 18 (2 at the start excepted, as in DIRGET), and once the
/// tables are full. Returns the code that ended it, also left in LASTDERR: 18 when it ran
/// to its end; 0 when it stopped at a full table (NUMFILS is then MAXFN); else the
/// search's failure (3, 4, 5, 152, ...). A second volume label is passed over. No error.
int list_quietly(Listing &listing, std::string_view path, std::uint16_t attr);

} // namespace dirlist
