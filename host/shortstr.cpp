/*
 * Turns an integer into its decimal text as a STRING.
 */
#include "host/shortstr.h"

namespace host {

STRING INTSTR(long long n) {
    return STRING(std::to_string(n));
}

} // namespace host
