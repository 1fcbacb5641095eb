// The directory lister's tables and state, filled by DIRGET and ordered by SORTFILE.
#pragma once

#include "host/base/shortstr.h"
#include "host/base/table.h"

#include <bitset>
#include <cstdint>

namespace dirlist {

inline constexpr int MAXFN = 1000; ///< capacity of each name table, the caption file's too

/// The letters of one name that the search spelt in lower case: bit p - 1 for position p.
/// With the upper-cased name it gives the spelling back, in an eighth of a name's room.
using LowerBits = std::bitset<255>;

/// What the listings of a run have found. Its fresh state is all zero bytes, so that it can
/// live in cleared storage (host::Zeroed): an empty listing.
struct Listing {
    std::int16_t NUMFILS = 0;                    ///< entries filled, 0..MAXFN-1 between calls
    host::Table<host::STRING, MAXFN> FNAMS;      ///< names, upper-cased, whole (up to 255)
    host::Table<LowerBits, MAXFN> lower_letters; ///< each name's letters spelt in lower case
    host::STR12 VNAME;         ///< volume label met so far, empty if none: a second one warns
    std::int16_t LASTDERR = 0; ///< code of the lister's last search call
    host::STRING WPATH;        ///< directory listed, as shown to the user
};

} // namespace dirlist
