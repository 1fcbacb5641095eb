/*
 * Exercises the fixed-capacity strings: what an assignment or concatenation cuts off, how
 * positions outside the text behave, and how two strings are ordered. The first tests use small
 * worked cases with known answers. The last one compares the ordering operator with
 * std::string_view's on many generated pairs, because that operator works on eight bytes at a time
 * and then byte by byte.
 */
#include "host/base/shortstr.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using host::STR12;
using host::STRING;

TEST(ShortStr, AssignmentKeepsWhatFitsTheCapacity) {
    const STR12 name("Summer holiday.jpg");
    EXPECT_EQ(name, std::string_view("Summer holid"));
    const STRING big(std::string(300, 'x'));
    EXPECT_EQ(big.LENGTH(), 255);
    const STR12 from_long = big;
    EXPECT_EQ(from_long.LENGTH(), 12);
}

TEST(ShortStr, ConcatenationIsCutAt255) {
    const STRING a(std::string(250, 'a'));
    const STRING joined = a + "bcdefghij";
    EXPECT_EQ(joined.LENGTH(), 255);
    // After 250 characters only five more fit, "bcdef", at positions 251 to 255.
    EXPECT_EQ(joined[251], 'b');
    EXPECT_EQ(joined[255], 'f');
    EXPECT_EQ((STRING(std::string(255, 'a')) + "zz").LENGTH(), 255);
}

TEST(ShortStr, PositionsCountFromOneAndOutsidePositionsAreHarmless) {
    STRING s("abc");
    EXPECT_EQ(s[1], 'a');
    EXPECT_EQ(s[3], 'c');
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[4], 0);
    s.set(4, 'z');
    s.set(0, 'z');
    EXPECT_EQ(s, std::string_view("abc"));
}

TEST(ShortStr, CopyAndDeleteClampToTheString) {
    const STRING s("abcdef");
    EXPECT_EQ(host::COPY(s, 2, 3), std::string_view("bcd"));
    // From position 5 of 6 only two characters are left, so the count of 100 becomes 2.
    EXPECT_EQ(host::COPY(s, 5, 100), std::string_view("ef"));
    // A start below 1 is raised to 1 and the count stays 2; DELETE, by contrast, does nothing for
    // such a start.
    EXPECT_EQ(host::COPY(s, 0, 2), std::string_view("ab"));
    EXPECT_EQ(host::COPY(s, 7, 1), std::string_view(""));
    EXPECT_EQ(host::COPY(s, 1, -1), std::string_view(""));
    STRING t = s;
    host::DELETE(t, 5, 100);
    EXPECT_EQ(t, std::string_view("abcd"));
    host::DELETE(t, 9, 1);
    EXPECT_EQ(t, std::string_view("abcd"));
    EXPECT_EQ(host::POS(' ', STRING("ab cd e")), 3);
    EXPECT_EQ(host::POS(' ', STRING("abcd")), 0);
}

TEST(ShortStr, OrderIsByUnsignedBytesWithProperPrefixFirst) {
    // The first difference decides: "." is 46 and "1" is 49. In the next line "1" against "2"
    // settles it, so digits are not compared as numbers.
    EXPECT_LT(STR12("A.JPG"), STR12("A1.JPG"));
    EXPECT_LT(STR12("IMG10.JPG"), STR12("IMG2.JPG"));
    EXPECT_LT(STR12("ABC"), STR12("ABCD"));
    EXPECT_LT(STR12("Z"), STR12("\xE9")); // 233 sorts after every ASCII byte
    EXPECT_LT(STR12("Z"), STR12("_"));
    EXPECT_EQ(STR12("X.GIF") <=> STR12("X.GIF"), std::strong_ordering::equal);
}

// The word-at-a-time order is the bytes' order, whatever the lengths and capacities, NUL
// and 255 included.
TEST(ShortStr, OrderAgreesWithTheBytesAtAnyLengthAndCapacity) {
    // The fixed seed gives the same pairs on every run, so the index printed with a failure leads
    // back to its pair.
    std::mt19937 random(7);
    // The length is given because the literal starts with a NUL, which would otherwise end it at
    // once. So few different characters make long common beginnings frequent.
    const std::string alphabet("\0AB\xff", 4);
    const auto text = [&] {
        // Lengths of 0 to 23 fall on both sides of the eight-byte steps and of STR12's capacity.
        std::string t(random() % 24, ' ');
        for (char &c : t)
            c = alphabet[random() % alphabet.size()];
        return t;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string a = text();
        const std::string b = text();
        // STR12 keeps only the first 12 bytes of a, so the expected order is that of the cut text
        // against the whole of b. Where a shorter text differs from a longer one only by trailing
        // NULs, the lengths decide.
        const auto want = std::string_view(a).substr(0, 12).compare(b) <=> 0;
        EXPECT_EQ(STRING(a) <=> STRING(b), std::string_view(a).compare(b) <=> 0) << i;
        EXPECT_EQ(STR12(a) <=> STRING(b), want) << i;
    }
}
