/*
 * Runs wild_match over one table whose rows reach both its plain comparison of endings ("*.jpg")
 * and its backtracking search ("?.gif", "IMG*1.*").
 */
#include "host/base/wildmatch.h"

#include <gtest/gtest.h>

// "*." first refuses names with a dot, then matches as "*". Bytes above 127 keep their case, so
// 0xE9 does not match 0xC9. The last row fails only after repeated retries from its last "*".
TEST(WildMatch, DosWildcardsIgnoringAsciiCase) {
    const struct {
        const char *pattern;
        const char *name;
        bool match;
    } cases[] = {
        {"*.jpg", "photo.JPG", true},
        {"*.jpg", "photo.Jpg", true},
        {"*.jpg", "a.b.jpg", true},
        {"*.jpg", ".jpg", true},
        {"*.jpg", "photo.jpeg", false},
        {"*.jpg", "photojpg", false},
        {"*.jpg", "photo.jpg.bak", false},
        {"*.jpg", "jpg", false},
        {"?.gif", "x.gif", true},
        {"?.gif", "xy.gif", false},
        {"*", "anything", true},
        {"*.*", "nodot", true},
        {"*.", "nodot", true},
        {"*.", "has.dot", false},
        {"IMG*1.*", "img0001.bmp", true},
        {"*.jpg", "\xc9T\xc9.JPG", true},
        {"\xe9*", "\xc9t\xe9", false},
        {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(host::wild_match(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}
