#include "util/nonobeep.h"
#include "util/quickyn.h"

#include "host/console.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

using testing_support::FAKECONSOLE;

TEST(Quickyn, TrueOnlyForTheDefaultOrEnter) {
    const struct {
        std::string KEYS;
        char DEFAULT;
        bool RESULT;
    } cases[] = {
        {"N", 'N', true},     {"n", 'N', true},       {"\r", 'N', true},      {"N", 'n', true},
        {"\r", 'n', true},    {"Y", 'N', false},      {"y", 'N', false},      {"7", 'N', false},
        {"\x1b", 'N', false}, {"\x1bOP", 'N', false}, {"\x1b[B", 'N', false},
    };
    for (const auto &c : cases) {
        FAKECONSOLE con(c.KEYS);
        EXPECT_EQ(util::QUICKYN(c.DEFAULT), c.RESULT) << c.KEYS << " default " << c.DEFAULT;
        EXPECT_EQ(con.SHOWN, ""); // nothing echoed
    }
}

TEST(Quickyn, AFunctionKeyLeavesItsScanCodeForTheNextRead) {
    FAKECONSOLE con("\x1bOPx");
    EXPECT_FALSE(util::QUICKYN('N'));
    EXPECT_EQ(host::READKEY(), 59);
    EXPECT_EQ(host::READKEY(), 'x');
}

TEST(Nonobeep, PlaysTwoTonesThenSilence) {
    FAKECONSOLE con;
    util::NONOBEEP();
    const std::vector<std::string> expected{"tone 300", "pause 100", "tone 100", "pause 200",
                                            "tone 0"};
    EXPECT_EQ(con.EVENTS, expected);
}
