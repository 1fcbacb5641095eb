/*
 * Runs the in-place string helpers on sample texts and compares what they leave; applied works on
 * a STRING copy, so the sample stays unchanged.
 */
#include "util/blanks.h"
#include "util/upper.h"

#include <gtest/gtest.h>

#include <string>

using host::STRING;

namespace {
template <void (*F)(STRING &)> std::string applied(const std::string &s) {
    STRING t(s);
    F(t);
    return t.str();
}
} // namespace

TEST(Blanks, StripOnlyCode32AtTheEnds) {
    const struct {
        std::string in, r, l, d;
    } cases[] = {
        {"  a  ", "  a", "a  ", "a"},        {"", "", "", ""},
        {std::string(255, ' '), "", "", ""}, {"\t a \t", "\t a \t", "\t a \t", "\t a \t"},
        {" \ta", " \ta", "\ta", "\ta"},      {" a b ", " a b", "a b ", "a b"},
        {"\xff", "\xff", "\xff", "\xff"},
    };
    // DEBLANK trims the end first: "  a  " becomes "  a", then "a". A tab stops the stripping, so
    // " \ta" loses one blank.
    for (const auto &c : cases) {
        EXPECT_EQ(applied<util::RBLANK>(c.in), c.r) << '[' << c.in << ']';
        EXPECT_EQ(applied<util::LBLANK>(c.in), c.l) << '[' << c.in << ']';
        EXPECT_EQ(applied<util::DEBLANK>(c.in), c.d) << '[' << c.in << ']';
    }
}

// The root name is no program string: it is kept whole, at any length.
TEST(Blanks, AWholeStringIsStrippedTheSameWay) {
    std::string root = "  " + std::string(300, 'r') + " x  ";
    // Of 306 characters 302 remain: two blanks go from each end, the one before x stays.
    util::DEBLANK(root);
    EXPECT_EQ(root, std::string(300, 'r') + " x");
}

TEST(Upper, ChangesOnlyTheLettersAToZ) {
    EXPECT_EQ(applied<util::UPPER>("abc1z"), "ABC1Z");
    EXPECT_EQ(applied<util::UPPER>("img002.jpg"), "IMG002.JPG");
    // In ASCII ` comes just before a and { just after z, so both edges are tested.
    EXPECT_EQ(applied<util::UPPER>("\xe0\xe9{`"), "\xe0\xe9{`");
    EXPECT_EQ(applied<util::UPPER>(""), "");
}
