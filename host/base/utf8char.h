// Characters of UTF-8 text, for the line editor, the line reader and the names the program
// makes: how long a typed character is, what the last character of a line is, whether text
// is UTF-8, and where a long line or a name may be cut.
#pragma once

#include <cstddef>
#include <string_view>

namespace host {

/// The number of bytes of the UTF-8 character that lead starts: 2 to 4 for a lead byte, 1 for
/// ASCII and for every byte that starts no longer character.
int utf8_length(unsigned char lead);

/// True for a byte that continues a UTF-8 character (10xxxxxx).
constexpr bool utf8_continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

/// The length of the well-formed UTF-8 character that s starts with (1 for ASCII), 0 when s
/// starts with none: a stray continuation byte, a cut sequence, an overlong form, a surrogate
/// or a code point above U+10FFFF.
int utf8_whole(std::string_view s);

/// Where text is cut to at most max bytes: all of it when it is no longer; else max, or the
/// start of the well-formed character (utf8_whole) that max falls inside, so that the cut
/// splits no character. Bytes that form no character are cut at max. text must hold the
/// bytes past max that such a character has (3 at most). No error.
std::size_t utf8_cut(std::string_view text, std::size_t max);

/// The last character of some text: its bytes at the end, and its code point.
struct LastChar {
    int bytes;       // 0 for empty text, else 1 to 4
    long code_point; // its code point; -1 for a byte that is no whole character, or above 127
                     // where the text is not UTF-8
};

/// The last character of text: the whole UTF-8 sequence it ends with when utf8 is true and the
/// sequence is valid (shortest form, no surrogate, at most U+10FFFF), else its last byte alone.
LastChar last_character(std::string_view text, bool utf8);

/// True when s is well-formed UTF-8: no stray continuation byte, no truncated sequence, no
/// overlong form, no surrogate and nothing above U+10FFFF. Plain ASCII is. No error.
bool is_utf8(std::string_view s);

/// The first max bytes of s (all of it when shorter); when s is well-formed UTF-8, the
/// longest such prefix that ends on a character boundary. No error.
std::string_view utf8_prefix(std::string_view s, std::size_t max);

} // namespace host
