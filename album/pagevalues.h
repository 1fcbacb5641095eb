// The album pass's working values: the page under way, its items, its heading and the title
// kept for the headings.
#pragma once

#include "host/base/shortstr.h"

#include <cstdint>

namespace album {

inline constexpr int FOTOPG = 10; ///< closed items on one album page
extern long long FCOUNT;          ///< number of the page being written, from 1; never wraps
extern std::int16_t NFOTO;        ///< items closed on the current page, 0..FOTOPG
extern bool FILEDONE;             ///< the caption file ended after a page
extern host::STRING HSAVE;        ///< the album title kept for the headings
extern host::STRING HSTRING;      ///< heading of the page being started

} // namespace album
