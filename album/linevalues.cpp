/*
 * Defines the caption line variables that the header declares extern.
 */
#include "album/linevalues.h"

namespace album {

host::STRING ALINE;
host::STRING LINE;
std::int16_t LL = 0;
host::STRING FOTON;

} // namespace album
