// Stripping blanks (code 32 only) from the ends of a string.
#pragma once

#include "host/shortstr.h"

namespace util {

/// Removes the blanks at the end of s. No error.
template <std::size_t N> void RBLANK(host::SHORTSTR<N> &s) {
    const int len = s.LENGTH();
    int i = len;
    while (i >= 1 && s[i] == ' ')
        --i;
    if (i < len) host::DELETE(s, i + 1, len - i);
}

/// Removes the blanks at the start of s. No error.
template <std::size_t N> void LBLANK(host::SHORTSTR<N> &s) {
    const int len = s.LENGTH();
    int i = 1;
    while (i <= len && s[i] == ' ')
        ++i;
    if (i > 1) host::DELETE(s, 1, i - 1);
}

/// Removes the blanks at both ends of s; inner blanks and tabs stay. No error.
template <std::size_t N> void DEBLANK(host::SHORTSTR<N> &s) {
    RBLANK(s);
    LBLANK(s);
}

} // namespace util
