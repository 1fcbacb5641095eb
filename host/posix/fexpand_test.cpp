/*
 * Checks expand_path on text alone, with the current folder passed in, then FEXPAND and
 * current_folder in folders made on disk.
 */
#include "host/posix/fexpand.h"

#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

// Four ".." from /home/u stop at "/". With no folder known, a ".." with nothing left to cancel is
// kept: in x/../../y/./z the first cancels x and the second stays.
TEST(Fexpand, ResolvesDotsAndSeparatorsOnTheText) {
    const struct {
        const char *name;
        const char *cwd; // empty: the current folder's name is unknown
        const char *expected;
    } cases[] = {
        {"./*.jpg", "/home/u", "/home/u/*.jpg"},
        {"*.jpg", "/home/u", "/home/u/*.jpg"},
        {"../x/*.gif", "/home/u", "/home/x/*.gif"},
        {"/a//b/./c", "/home/u", "/a/b/c"},
        {"../../../..", "/home/u", "/"},
        {"sub/", "/home/u", "/home/u/sub/"},
        {"Mixed/Case.JPG", "/home/u", "/home/u/Mixed/Case.JPG"},
        {"a\\b.txt", "/home/u", "/home/u/a\\b.txt"}, // "\" is a character of Linux names
        {"./*.jpg", "", "*.jpg"},
        {".", "", "."},
        {"x/../../y/./z", "", "../y/z"},
        {"/a/../b", "", "/b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(host::expand_path(c.name, c.cwd), c.expected) << c.name << " in " << c.cwd;
}

TEST(Fexpand, TurnsTheProgramsBackslashesOnlyAndCutsNothing) {
    testing_support::ScratchDir dir;
    const std::string base = std::filesystem::current_path().string();
    // Short enough for one component, yet it takes the whole path past 255 bytes, so a result cut
    // there would fail.
    const std::string name(250, 'p');
    ASSERT_EQ(::mkdir("Photos\\2019", 0755), 0);
    ASSERT_EQ(::chdir("Photos\\2019"), 0);
    ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
    ASSERT_EQ(::chdir(name.c_str()), 0);
    const std::string cwd = base + "/Photos\\2019/" + name;
    EXPECT_EQ(host::current_folder(), cwd);
    // The argument's backslash separates; the one in the real folder name stays.
    EXPECT_EQ(host::FEXPAND(".\\*.bmp"), cwd + "/*.bmp");
    EXPECT_EQ(host::FEXPAND("..\\x"), base + "/Photos\\2019/x");
}
