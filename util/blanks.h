// Stripping blanks (code 32 only) from the ends of a string.
#pragma once

#include <cstddef>
#include <string_view>

namespace util {

/// Removes the blanks at the end of s, a program string or a std::string. No error.
template <typename S> void RBLANK(S &s) {
    const std::string_view text(s);
    std::size_t i = text.size();
    while (i >= 1 && text[i - 1] == ' ')
        --i;
    if (i < text.size()) s = S(text.substr(0, i));
}

/// Removes the blanks at the start of s. No error.
template <typename S> void LBLANK(S &s) {
    const std::string_view text(s);
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i > 0) s = S(text.substr(i));
}

/// Removes the blanks at both ends of s; inner blanks and tabs stay. No error.
template <typename S> void DEBLANK(S &s) {
    RBLANK(s);
    LBLANK(s);
}

} // namespace util
