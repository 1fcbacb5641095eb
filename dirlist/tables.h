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

extern std::int16_t NUMFILS;                        ///< entries filled, 0..MAXFN-1 between calls
extern host::Table<host::STRING, MAXFN> FNAMS;      ///< names, upper-cased, whole (up to 255)
extern host::Table<LowerBits, MAXFN> lower_letters; ///< each name's letters spelt in lower case
// FATTR and FLEN move in step with FNAMS, as every listing keeps its entries whole, though
// nothing after the listing reads them: they stay so that an entry is all that the search
// delivered, whatever a later use of the tables needs.
extern host::Table<std::uint8_t, MAXFN> FATTR; ///< attribute bytes as delivered
extern host::Table<std::int32_t, MAXFN> FLEN;  ///< sizes in bytes as delivered (0 on Linux)
extern host::STR12 VNAME;                      ///< volume label met so far, empty if none
extern std::int16_t LONGNAMS;                  ///< long-name pseudo-entries passed over
extern std::int16_t LASTDERR;                  ///< code of the lister's last search call
extern host::STRING WPATH;                     ///< directory listed, as shown to the user

} // namespace dirlist
