/*
 * Builds one scratch folder holding each kind of thing a name can lead to, then asks FILEXIST
 * about each name from a table. Names that are there but closed to reading or writing must still
 * count as existing.
 */
#include "util/filexist.h"

#include "host/base/ioresult.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

TEST(Filexist, FalseOnlyForWhatIsNotThereOrAFolder) {
    ScratchDir dir;
    put_file("here.txt", "data");
    put_file("ro.txt", "data");
    ::chmod("ro.txt", 0444);
    put_file("locked.txt", "data");
    ::chmod("locked.txt", 0);
    ::mkdir("sub", 0755);
    ::symlink("nowhere", "dangling.txt");
    ::symlink("here.txt", "link.txt");
    // Longer than the 255 bytes common file systems allow in a name, so the look fails with an
    // error other than not found, which counts as existing.
    const std::string too_long(300, 'n');
    const struct {
        std::string name;
        bool exists;
    } cases[] = {
        {"here.txt", true}, {"ro.txt", true},      {"locked.txt", true},    {"link.txt", true},
        {too_long, true},   {"sub", false},        {"absent.txt", false},   {"", false},
        {"nodir/x", false}, {"here.txt/x", false}, {"dangling.txt", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(util::FILEXIST(c.name), c.exists) << c.name;
        // Checked after each name, so a failed look cannot leave its error for a later statement.
        EXPECT_EQ(host::pending_io(), 0) << c.name;
    }
    EXPECT_EQ(get_file("here.txt"), "data");
}
