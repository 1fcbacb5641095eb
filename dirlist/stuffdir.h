// Appending one entry to the lister's tables.
#pragma once

#include "dirlist/listing.h"
#include "host/base/dirsource.h"
#include "host/base/shortstr.h"

#include <string_view>

namespace dirlist {

/// name upper-cased, lower set to the letters it spells in lower case (bit p - 1 for
/// position p): the form the tables hold a name in. No error.
host::STRING upper_and_case(std::string_view name, LowerBits &lower);

/// Appends one entry to listing: its name upper-cased, the letters it spelt in lower case, its
/// attribute and size. The caller makes sure there is room (NUMFILS below MAXFN). No error.
void STUFFDIR(Listing &listing, const host::SEARCHREC &r);

} // namespace dirlist
