/*
 * Runs message_locale over a table of environments, setting or unsetting all three variables
 * before each call, so that no row depends on the one before it or on the shell's own locale.
 */
#include "host/posix/localename.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(MessageLocale, TheFirstSetOfLcAllLcMessagesAndLangCounts) {
    const struct {
        // Null leaves the variable unset, while "" sets it empty; both must fall through to the
        // next.
        const char *lc_all;
        const char *lc_messages;
        const char *lang;
        const char *locale;
    } cases[] = {
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "fr_FR.UTF-8", "fr_FR.UTF-8"},
        {nullptr, "de_AT", "fr_FR.UTF-8", "de_AT"},
        {"C", "de_AT", "fr_FR.UTF-8", "C"},
        {"", "", "fr_FR.UTF-8", "fr_FR.UTF-8"},
    };
    for (const auto &c : cases) {
        const char *names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        const char *values[] = {c.lc_all, c.lc_messages, c.lang};
        for (int k = 0; k < 3; ++k) {
            if (values[k] == nullptr)
                ::unsetenv(names[k]);
            else
                ::setenv(names[k], values[k], 1);
        }
        EXPECT_EQ(host::message_locale(), c.locale) << c.lang;
    }
}

} // namespace
