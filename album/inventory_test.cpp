#include "album/inventory.h"

#include "dirlist/globals.h"
#include "host/fexpand.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

struct INVCASE {
    const char *NAME;
    std::deque<FAKEHIT> SCRIPT; // answers for the three listings in turn
    std::string SHOWN;
    std::vector<std::string> SORTED;
};

void PrintTo(const INVCASE &c, std::ostream *os) {
    *os << c.NAME;
}

class Inventory : public ::testing::TestWithParam<INVCASE> {};

TEST_P(Inventory, CountsEachKindJudgesTheLastCodeAndSorts) {
    FAKECONSOLE con("\r\r\r\r\r");
    FAKEDIR dir(GetParam().SCRIPT);
    album::INVENTORY();
    EXPECT_EQ(con.SHOWN, GetParam().SHOWN);
    std::vector<std::string> names;
    for (int i = 1; i <= dirlist::NUMFILS; ++i)
        names.push_back(dirlist::FNAMS[i].str());
    EXPECT_EQ(names, GetParam().SORTED);
    const std::string cwd(host::FEXPAND("."));
    ASSERT_EQ(dir.PATTERNS.size(), 3u);
    EXPECT_EQ(dir.PATTERNS[0], cwd + "/*.jpg");
    EXPECT_EQ(dir.PATTERNS[2], cwd + "/*.bmp");
    // The listing announced before its first search: all three patterns, the tables' room.
    EXPECT_EQ(dir.planned, dir.PATTERNS);
    EXPECT_EQ(dir.planned_attr, host::ANYFILE);
    EXPECT_EQ(dir.planned_room, dirlist::MAXFN);
    EXPECT_EQ(dir.calls_before_plan, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Inventory,
    ::testing::Values(
        INVCASE{"ThreeNoneTwo",
                {{0, "c.jpg"},
                 {0, "a.jpg"},
                 {0, "b.jpg"},
                 {18, ""},
                 {18, ""},
                 {0, "x.bmp"},
                 {0, "a.bmp"},
                 {18, ""}},
                "3 JPG files\r\n0 GIF files\r\n2 BMP files\r\n",
                {"A.BMP", "A.JPG", "B.JPG", "C.JPG", "X.BMP"}},
        INVCASE{"NoImages",
                {{18, ""}, {18, ""}, {18, ""}},
                "0 JPG files\r\n0 GIF files\r\n0 BMP files\r\nNo files found -- Try again\r\n",
                {}},
        INVCASE{"DirectoryNotFound",
                {{3, ""}, {3, ""}, {3, ""}},
                "Directory not found\r\nHit [cr] to end\r\n0 JPG files\r\n"
                "Directory not found\r\nHit [cr] to end\r\n0 GIF files\r\n"
                "Directory not found\r\nHit [cr] to end\r\n0 BMP files\r\nDirectory not found\r\n",
                {}},
        INVCASE{"UnknownCodeAtTheLastStart",
                {{0, "X.JPG"}, {18, ""}, {0, "X.GIF"}, {18, ""}, {-7, ""}},
                "1 JPG files\r\n1 GIF files\r\nDosError = -7 hit Enter to continue\r\n\r\n0 BMP "
                "files\r\n"
                "Unrecognized DOS Error #-7\r\nHit [Enter] to continue\r\n\r\n",
                {"X.GIF", "X.JPG"}}),
    [](const auto &info) { return std::string(info.param.NAME); });

} // namespace
