// Ordering the lister's tables by name, and finding a name in the ordered tables.
#pragma once

#include "dirlist/listing.h"
#include "host/base/shortstr.h"

namespace dirlist {

/// Sorts entries 1 to NUMFILS of listing by name in byte order, names equal but for case by their
/// spelling in byte order, each entry's case bits, attribute and size moving with it.
/// No error.
void SORTFILE(Listing &listing);

/// Listing entry i's name as the search spelt it: FNAMS with the letters of lower_letters in lower
/// case. No error.
host::STRING spelling(const Listing &listing, int i);

/// The first of the sorted entries 1 to NUMFILS of listing whose name is the upper-cased name
/// upper; its equals follow it. 0 when there is none. near, when not 0, is the entry found for
/// the name before: captions mostly follow the folder's order, so the entry after it is tried
/// first. No error.
int find_name(const Listing &listing, const host::STRING &upper, int near = 0);

/// The spelling a page must give for the image named name (any case): name itself when an
/// entry of listing is spelt so or none matches it but for case, else the first in byte order
/// of the entries that do. The entries must be sorted. near is find_name's: it is set to the
/// entry found, and left as it was when none is. No error.
host::STRING listed_spelling(const Listing &listing, const host::STRING &name, int &near);

} // namespace dirlist
