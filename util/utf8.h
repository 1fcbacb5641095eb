// Cutting text without splitting a UTF-8 character.
#pragma once

#include <cstddef>
#include <string_view>

namespace util {

/// True when s is well-formed UTF-8: no stray continuation byte, no truncated sequence, no
/// overlong form, no surrogate and nothing above U+10FFFF. Plain ASCII is. No error.
bool is_utf8(std::string_view s);

/// The first max bytes of s (all of it when shorter); when s is well-formed UTF-8, the
/// longest such prefix that ends on a character boundary. No error.
std::string_view utf8_prefix(std::string_view s, std::size_t max);

} // namespace util
