/*
 * Checks the comparison of names on their text alone, and the test for the current folder, which
 * asks the file system.
 */
#include "host/posix/pathinfo.h"

#include "host/base/ioresult.h"
#include "host/statements/statements.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testing_support;

namespace {

TEST(PathInfo, NamesAreTheSameOnceResolvedOnTheText) {
    ScratchDir dir;
    const std::string &here = dir.path();
    // No trip.txt is made, as only the text counts: with here as /tmp/ab, "../ab/trip.txt"
    // resolves to /tmp/ab/trip.txt.
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {"trip.txt", "./trip.txt", true},
        {"a/../trip.txt", "trip.txt", true},
        {"trip.txt", here + "/trip.txt", true},
        {"../" + here.substr(here.rfind('/') + 1) + "/trip.txt", "trip.txt", true},
        {"trip.txt", "trip.htm", false},
        {"x\\trip.txt", "x/trip.txt", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(host::same_name(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(PathInfo, TheCurrentFolderIsKnownByAnyName) {
    ScratchDir dir;
    // Must exist for "sub/.." below to resolve, since the lookup passes through it.
    std::filesystem::create_directory("sub");
    EXPECT_TRUE(host::is_current_folder("."));
    EXPECT_TRUE(host::is_current_folder(dir.path()));
    EXPECT_TRUE(host::is_current_folder("sub/.."));
    EXPECT_FALSE(host::is_current_folder("sub"));
    // A name that cannot be looked up gives false, not an error.
    EXPECT_FALSE(host::is_current_folder("missing"));
}

} // namespace
