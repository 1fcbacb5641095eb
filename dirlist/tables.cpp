/*
 * Defines the lister's shared state; one index selects the same entry in all four tables.
 */
#include "dirlist/tables.h"

namespace dirlist {

std::int16_t NUMFILS = 0;
host::Table<host::STRING, MAXFN> FNAMS;
host::Table<LowerBits, MAXFN> lower_letters;
host::Table<std::uint8_t, MAXFN> FATTR;
host::Table<std::int32_t, MAXFN> FLEN;
host::STR12 VNAME;
std::int16_t LONGNAMS = 0;
std::int16_t LASTDERR = 0;
host::STRING WPATH;

} // namespace dirlist
