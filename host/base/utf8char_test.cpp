#include "host/base/utf8char.h"

#include <gtest/gtest.h>

#include <string>

// The rows sit on both sides of each edge where the length changes. 0xC0 and 0xC1 could start only
// overlong forms, and bytes from 0xF5 up only values above U+10FFFF, so they count as 1.
TEST(Utf8Char, LeadBytesAnnounceTheirLength) {
    const struct {
        unsigned char lead;
        int length;
    } cases[] = {
        {'a', 1},  {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 1}, {0xC1, 1}, {0xC2, 2},
        {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 1}, {0xFF, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(host::utf8_length(c.lead), c.length) << static_cast<int>(c.lead);
}

TEST(Utf8Char, TheLastCharacterIsAWholeValidSequenceOrOneByte) {
    const struct {
        const char *text;
        bool utf8;
        int bytes;
        // 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9. In the last row 0xC3 takes just one
        // continuation byte, so the second 0xA9 stands alone.
        long codepoint;
    } cases[] = {
        {"", true, 0, -1},
        {"ab", true, 1, 'b'},
        {"caf\xc3\xa9", true, 2, 0xE9},
        {"caf\xc3\xa9", false, 1, -1},           // another character set: bytes
        {"\xe2\x82\xac", true, 3, 0x20AC},       // euro sign
        {"a\xf0\x9f\x93\xb7", true, 4, 0x1F4F7}, // camera, beyond the basic plane
        {"\xf4\x8f\xbf\xbf", true, 4, 0x10FFFF}, // the last code point
        {"a\xe9", true, 1, -1},                  // a Latin-1 byte typed in UTF-8
        {"\xe2\x82", true, 1, -1},               // cut short
        {"\xc0\xaf", true, 1, -1},               // overlong "/"
        {"\xe0\x80\xaf", true, 1, -1},           // overlong "/"
        {"\xed\xa0\x80", true, 1, -1},           // a surrogate
        {"\xf4\x90\x80\x80", true, 1, -1},       // above U+10FFFF
        {"\xc3\xa9\xa9", true, 1, -1},           // one continuation byte too many
    };
    for (const auto &c : cases) {
        const host::LastChar last = host::last_character(c.text, c.utf8);
        // A code point of -1 goes with 0 bytes as well as 1, so only the length tells empty text
        // from a broken ending.
        EXPECT_EQ(last.bytes, c.bytes) << c.text;
        EXPECT_EQ(last.code_point, c.codepoint) << c.text;
    }
}

TEST(Utf8, TellsWellFormedTextFromOtherBytes) {
    const struct {
        // Some literals break before "e" because a hex escape takes every hex digit that follows:
        // "\x9fe" would be one escape, too large for a char.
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
        EXPECT_EQ(host::is_utf8(c.text), c.valid) << c.text;
}

// The whole text decides whether the cut backs up, not only the bytes before the limit.
// "Urlaub-Gr" fills bytes 1 to 9, "ü" 10 and 11, "ß" 12 and 13, so a limit of 12 keeps 11 bytes;
// the 0xFF ending the last row makes it keep 12 and split "ß".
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
        EXPECT_EQ(host::utf8_prefix(c.text, c.max_bytes), c.prefix) << c.text << ' ' << c.max_bytes;
}

// A cut at max moves back only to the start of a whole character that max falls inside; a
// character that ends at max stays, whatever byte follows it.
TEST(Utf8, ACutMovesBackOnlyForACharacterThatMaxSplits) {
    const struct {
        std::string text;
        std::size_t max;
        std::size_t cut;
    } cases[] = {
        {"abc", 5, 3},
        {"abcdef", 4, 4},
        {"ab\xc3\xa9"
         "cd",
         3, 2},                       // inside the "é"
        {"ab\xc3\xa9\x80", 4, 4},     // the "é" ends at max; a stray continuation follows
        {"a\xe2\x82\xac\x80", 4, 4},  // so does a euro sign
        {"a\xe2\x82\xac", 3, 1},      // max inside the euro sign
        {"\xf0\x9f\x93\xb7!", 3, 0},  // and inside a four-byte character
        {"ab\x80\x80\x80\x80", 4, 4}, // continuation bytes alone are cut at max
        {"ab\xc3\x28\xa9", 3, 3},     // a broken sequence splits no character
    };
    for (const auto &c : cases)
        EXPECT_EQ(host::utf8_cut(c.text, c.max), c.cut) << c.text << ' ' << c.max;
}
