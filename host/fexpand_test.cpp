/*
 * EXPANDPATH is checked against a fixed directory, and FEXPAND against the real one.
 */
#include "host/fexpand.h"

#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Fexpand, ResolvesDotsSeparatorsAndRelativeNames) {
    const struct {
        const char *NAME;
        const char *EXPECTED;
    } cases[] = {
        {".\\*.jpg", "/home/u/*.jpg"},
        {"*.jpg", "/home/u/*.jpg"},
        {"..\\x\\*.gif", "/home/x/*.gif"},
        {"/a//b/./c", "/a/b/c"},
        {"../../../..", "/"},
        {"sub/", "/home/u/sub/"},
        {"Mixed/Case.JPG", "/home/u/Mixed/Case.JPG"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(host::EXPANDPATH(c.NAME, "/home/u"), c.EXPECTED) << c.NAME;
}

TEST(Fexpand, UsesTheCurrentDirectory) {
    testing_support::SCRATCHDIR dir;
    // The expected text is built from the directory in force once dir exists.
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(host::FEXPAND(".\\*.bmp"), std::string_view(cwd + "/*.bmp"));
}
