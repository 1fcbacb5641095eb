#include "util/blanks.h"
#include "util/upper.h"

#include <gtest/gtest.h>

#include <string>

using host::STRING;

namespace {
template <void (*F)(STRING &)> std::string APPLY(const std::string &s) {
    STRING t(s);
    F(t);
    return t.str();
}
} // namespace

TEST(Blanks, StripOnlyCode32AtTheEnds) {
    const struct {
        std::string IN, R, L, D;
    } cases[] = {
        {"  a  ", "  a", "a  ", "a"},        {"", "", "", ""},
        {std::string(255, ' '), "", "", ""}, {"\t a \t", "\t a \t", "\t a \t", "\t a \t"},
        {" \ta", " \ta", "\ta", "\ta"},      {" a b ", " a b", "a b ", "a b"},
        {"\xff", "\xff", "\xff", "\xff"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(APPLY<util::RBLANK>(c.IN), c.R) << '[' << c.IN << ']';
        EXPECT_EQ(APPLY<util::LBLANK>(c.IN), c.L) << '[' << c.IN << ']';
        EXPECT_EQ(APPLY<util::DEBLANK>(c.IN), c.D) << '[' << c.IN << ']';
    }
}

TEST(Upper, ChangesOnlyTheLettersAToZ) {
    EXPECT_EQ(APPLY<util::UPPER>("abc1z"), "ABC1Z");
    EXPECT_EQ(APPLY<util::UPPER>("img002.jpg"), "IMG002.JPG");
    EXPECT_EQ(APPLY<util::UPPER>("\xe0\xe9{`"), "\xe0\xe9{`");
    EXPECT_EQ(APPLY<util::UPPER>(""), "");
}
