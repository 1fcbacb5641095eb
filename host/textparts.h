// Turning the pieces of one write statement (texts, characters, numbers) into bytes.
#pragma once

#include "host/shortstr.h"

#include <concepts>
#include <string>
#include <string_view>

namespace host {

namespace parts {
inline void APPEND(std::string &out, std::string_view s) {
    out.append(s);
}
inline void APPEND(std::string &out, const char *s) {
    out.append(s);
}
template <std::size_t N> void APPEND(std::string &out, const SHORTSTR<N> &s) {
    out.append(std::string_view(s));
}
inline void APPEND(std::string &out, char c) {
    out.push_back(c);
}
template <std::integral T>
requires(!std::same_as<T, char> && !std::same_as<T, bool>) void APPEND(std::string &out, T n) {
    out.append(std::to_string(n));
}
} // namespace parts

/// The bytes of a write statement's pieces in order; numbers in decimal, as short as they are.
template <typename... A> std::string TEXTOF(const A &...a) {
    std::string s;
    (parts::APPEND(s, a), ...);
    return s;
}

inline constexpr std::string_view CRLF = "\r\n"; ///< every line end, on screen and in files

} // namespace host
