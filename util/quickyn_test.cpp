/*
 * Feeds keys to a fake console and checks QUICKYN's answer and what it leaves unread, then checks
 * the order of NONOBEEP's sounds and pauses from the events the console records.
 */
#include "util/nonobeep.h"
#include "util/quickyn.h"

#include "host/base/keys.h"
#include "host/services/console.h"
#include "tests/fakes.h"
#include "tests/matchers.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(Quickyn, TrueOnlyForTheDefaultOrEnter) {
    const struct {
        std::string keys;
        char default_answer;
        bool result;
    } cases[] = {
        {"N", 'N', true},     {"n", 'N', true},       {"\r", 'N', true},      {"N", 'n', true},
        {"\r", 'n', true},    {"Y", 'N', false},      {"y", 'N', false},      {"7", 'N', false},
        {"\x1b", 'N', false}, {"\x1bOP", 'N', false}, {"\x1b[B", 'N', false},
    };
    for (const auto &c : cases) {
        // A new console for each case, so the unread rest of a function key cannot become the next
        // case's answer.
        FakeConsole con(c.keys);
        EXPECT_EQ(util::QUICKYN(c.default_answer), c.result)
            << c.keys << " default " << c.default_answer;
        EXPECT_EQ(con.shown, ""); // nothing echoed
    }
}

TEST(Quickyn, AFunctionKeyLeavesItsScanCodeForTheNextRead) {
    // One function key, then x: QUICKYN takes only the first of the two codes the key yields, so
    // the scan code comes next and x after it.
    FakeConsole con("\x1bOPx");
    EXPECT_FALSE(util::QUICKYN('N'));
    EXPECT_EQ(host::READKEY(), host::scan::f1);
    EXPECT_EQ(host::READKEY(), 'x');
}

TEST(Nonobeep, PlaysTwoTonesThenSilence) {
    FakeConsole con;
    util::NONOBEEP();
    // NOSOUND is recorded as a tone of 0.
    EXPECT_THAT(con.events,
                ElementsAre("tone 300", "pause 100", "tone 100", "pause 200", "tone 0"));
}
