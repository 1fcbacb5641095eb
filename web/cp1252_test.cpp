/*
 * Compares the UTF-8 bytes that cp1252_to_utf8 gives with expected ones, with rows for ASCII,
 * Latin-1, the set's own characters and unassigned bytes.
 */
#include "web/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, EachRangeBecomesItsCharacterInUtf8) {
    // One byte may become one, two or three: E9 gives C3 A9, 80 gives E2 82 AC.
    const struct {
        std::string in, out;
    } cases[] = {
        {.in = "plain ASCII\t<b>", .out = "plain ASCII\t<b>"},
        {.in = "Caf\xE9 \xE0 Z\xFCrich", .out = "Caf\xC3\xA9 \xC3\xA0 Z\xC3\xBCrich"},
        {.in = "\xA0\xFF", .out = "\xC2\xA0\xC3\xBF"},
        {.in = "\x80 5", .out = "\xE2\x82\xAC 5"},
        {.in = "\x93quoted\x94 \x96", .out = "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x93"},
        {.in = "\x9F\x8A", .out = "\xC5\xB8\xC5\xA0"},
        {.in = "\x81\x8D|\x9D", .out = "\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(web::cp1252_to_utf8(c.in), c.out) << c.in;
    }
}

} // namespace
