/*
 * Holds tables of byte strings against util::is_utf8 and util::utf8_prefix. The first test sets
 * well-formed text beside bytes that are cut short, overlong, surrogates or out of range; the
 * second checks where a prefix of limited length ends.
 */
#include "util/utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, TellsWellFormedTextFromOtherBytes) {
    // Literals are split before "e" because a hex escape takes in each hex digit after it: \x9f
    // followed directly by e would be read as one number too large for a char.
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii", true},
        {"Urlaub-Gr\xc3\xbc\xc3\x9f"
         "e",
         true},
        {"\xe2\x82\xac \xf0\x9f\x93\xb7 \xf4\x8f\xbf\xbf", true}, // 3 and 4 bytes, U+10FFFF
        {"Gr\xfc\xdf"
         "e",
         false},         // Latin-1
        {"\x80", false}, // stray continuation
        {"\xc3", false}, // cut short
        {"\xe2\x82", false},
        {"\xc0\xaf", false},         // overlong
        {"\xe0\x80\xaf", false},     // overlong
        {"\xed\xa0\x80", false},     // surrogate
        {"\xf4\x90\x80\x80", false}, // above U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"\xc3\x28", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(util::is_utf8(c.text), c.valid) << c.text;
}

// A limit inside a character moves back to its first byte: two 4-byte characters with a limit of 7
// give 4 bytes, and one with a limit of 3 gives none. The whole text decides, not just the prefix:
// in the last case the stray \xff is byte 15, past the limit of 12, yet the cut is then by bytes
// and leaves a lone \xc3.
TEST(Utf8, APrefixEndsOnACharacterBoundaryOnlyInWellFormedText) {
    const struct {
        std::string text;
        std::size_t max_bytes;
        std::string prefix;
    } cases[] = {
        {"abcdefghijklm", 12, "abcdefghijkl"},
        {"short", 12, "short"},
        {"", 12, ""},
        // The 12th byte is the first of the two of "ß": the prefix stops before it.
        {"Urlaub-Gr\xc3\xbc\xc3\x9f"
         "e",
         12, "Urlaub-Gr\xc3\xbc"},
        {"Urlaub-Gr\xc3\xbc\xc3\x9f"
         "e",
         13, "Urlaub-Gr\xc3\xbc\xc3\x9f"},
        {"Urlaub-Gr\xc3\xbc\xc3\x9f", 13, "Urlaub-Gr\xc3\xbc\xc3\x9f"},
        {"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", 12,
         "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"},
        {"\xf0\x9f\x93\xb7\xf0\x9f\x93\xb7", 7, "\xf0\x9f\x93\xb7"},
        {"\xf0\x9f\x93\xb7", 3, ""},
        // Not UTF-8: bytes, as before.
        {"Urlaub-Gr\xfc\xdf"
         "e-2024",
         12,
         "Urlaub-Gr\xfc\xdf"
         "e"},
        {"Urlaub-Gr\xc3\xbc\xc3\x9f"
         "e\xff",
         12, "Urlaub-Gr\xc3\xbc\xc3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(util::utf8_prefix(c.text, c.max_bytes), c.prefix) << c.text << ' ' << c.max_bytes;
}
