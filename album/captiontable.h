// What the caption name pass collects: the image names of the caption file, for the
// reconciliation, and whether the pages must say they are UTF-8.
#pragma once

#include "dirlist/tables.h"
#include "host/base/shortstr.h"
#include "host/base/table.h"

#include <cstdint>

namespace album {

using dirlist::MAXFN; ///< the caption name table has the lister's capacity
extern host::Table<host::STRING, MAXFN> FFNAMS; ///< caption image names, upper-cased, 1..NFFILS
extern std::int16_t NFFILS;                     ///< entries of FFNAMS in use, 0..MAXFN
extern long long extra_names; ///< name lines beyond MAXFN that found no room in FFNAMS, >= 0
extern bool utf8_pages; ///< pages say UTF-8: IFN or caption lines hold a byte above 127, all UTF-8

} // namespace album
