// Upper-casing the letters a to z, and nothing else.
#pragma once

#include "host/base/shortstr.h"

namespace util {

/// The upper-case form of c: a to z become A to Z, every other code stays.
constexpr unsigned char UPCASE(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

/// Turns the letters a to z of s into A to Z in place. No error.
template <std::size_t N> void UPPER(host::SHORTSTR<N> &s) {
    for (int i = 1; i <= s.LENGTH(); ++i)
        s.set(i, UPCASE(s[i]));
}

} // namespace util
