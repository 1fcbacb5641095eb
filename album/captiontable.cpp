/*
 * Defines the caption name pass's results, which start out empty.
 */
#include "album/captiontable.h"

namespace album {

host::Table<host::STRING, MAXFN> FFNAMS;
std::int16_t NFFILS = 0;
long long extra_names = 0;
bool utf8_pages = false;

} // namespace album
