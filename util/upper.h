// Upper-casing the letters a to z, and nothing else.
#pragma once

#include "host/base/shortstr.h"
#include "host/base/upcase.h"

namespace util {

/// Turns the letters a to z of s into A to Z in place. No error.
template <std::size_t N> void UPPER(host::SHORTSTR<N> &s) {
    for (int i = 1; i <= s.LENGTH(); ++i)
        s.set(i, host::UPCASE(s[i]));
}

} // namespace util
