// The working values of the passes over the caption file: the title line, the line under
// way, its classification state and the image it names.
#pragma once

#include "host/base/shortstr.h"

#include <cstdint>

namespace album {

extern host::STRING ALINE; ///< the title line as read, without a byte-order mark
extern host::STRING LINE;  ///< the current caption line, stripped
extern std::int16_t LL;    ///< classification state: -1 page start, else previous length 0..255
extern host::STRING FOTON; ///< image name of the current name line, as written

} // namespace album
