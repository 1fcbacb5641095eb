// Appending one entry to the lister's tables.
#pragma once

#include "dirlist/listing.h"
#include "host/base/dirsource.h"

namespace dirlist {

/// Appends one entry to listing: its name upper-cased, the letters it spelt in lower case, its
/// attribute and size. The caller makes sure there is room (NUMFILS below MAXFN). No error.
void STUFFDIR(Listing &listing, host::SEARCHREC r);

} // namespace dirlist
