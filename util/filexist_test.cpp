#include "util/filexist.h"

#include "host/ioresult.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

TEST(Filexist, TrueOnlyForFilesThatOpenForReadingAndWriting) {
    ScratchDir dir;
    put_file("here.txt", "data");
    put_file("ro.txt", "data");
    ::chmod("ro.txt", 0444);
    ::mkdir("sub", 0755);
    ::symlink("nowhere", "dangling.txt");
    const struct {
        const char *name;
        bool exists;
    } cases[] = {
        {"here.txt", true}, {"ro.txt", false},  {"sub", false},          {"absent.txt", false},
        {"", false},        {"nodir/x", false}, {"dangling.txt", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(util::FILEXIST(c.name), c.exists) << c.name;
        EXPECT_EQ(host::pending_io(), 0) << c.name;
    }
    EXPECT_EQ(get_file("here.txt"), "data");
}
