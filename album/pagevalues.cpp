/*
 * Defines the album page variables that the header declares extern.
 */
#include "album/pagevalues.h"

namespace album {

long long FCOUNT = 0;
std::int16_t NFOTO = 0;
bool FILEDONE = false;
host::STRING HSAVE;
host::STRING HSTRING;

} // namespace album
