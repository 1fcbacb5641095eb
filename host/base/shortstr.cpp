/*
 * Formats an integer as a program string; even the longest, 20 characters, fits.
 */
#include "host/base/shortstr.h"

namespace host {

STRING decimal(long long n) {
    return STRING(std::to_string(n));
}

} // namespace host
