#include "album/inventory.h"

#include "dirlist/globals.h"
#include "host/fexpand.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

struct InventoryCase {
    const char *name;
    std::deque<FakeHit> script; // answers for the three listings in turn
    std::string shown;
    std::vector<std::string> sorted;
};

void PrintTo(const InventoryCase &c, std::ostream *os) {
    *os << c.name;
}

class Inventory : public ::testing::TestWithParam<InventoryCase> {};

TEST_P(Inventory, CountsEachKindJudgesTheLastCodeAndSorts) {
    FakeConsole con("\r\r\r\r\r");
    FakeDir dir(GetParam().script);
    album::INVENTORY();
    EXPECT_EQ(con.shown, GetParam().shown);
    std::vector<std::string> names;
    for (int i = 1; i <= dirlist::NUMFILS; ++i)
        names.push_back(dirlist::FNAMS[i].str());
    EXPECT_EQ(names, GetParam().sorted);
    const std::string cwd(host::FEXPAND("."));
    ASSERT_EQ(dir.searched.size(), 3u);
    EXPECT_EQ(dir.searched[0], cwd + "/*.jpg");
    EXPECT_EQ(dir.searched[2], cwd + "/*.bmp");
    // The listing announced before its first search: all three patterns, the tables' room.
    EXPECT_EQ(dir.planned, dir.searched);
    EXPECT_EQ(dir.planned_attr, host::ANYFILE);
    EXPECT_EQ(dir.planned_room, dirlist::MAXFN);
    EXPECT_EQ(dir.calls_before_plan, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Inventory,
    ::testing::Values(
        InventoryCase{"ImagesOfTwoKinds",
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
        InventoryCase{
            "NoImages",
            {{18, ""}, {18, ""}, {18, ""}},
            "0 JPG files\r\n0 GIF files\r\n0 BMP files\r\nNo files found -- Try again\r\n",
            {}},
        InventoryCase{
            "DirectoryNotFound",
            {{3, ""}, {3, ""}, {3, ""}},
            "Directory not found\r\nHit [cr] to end\r\n0 JPG files\r\n"
            "Directory not found\r\nHit [cr] to end\r\n0 GIF files\r\n"
            "Directory not found\r\nHit [cr] to end\r\n0 BMP files\r\nDirectory not found\r\n",
            {}},
        InventoryCase{
            "UnknownCodeAtTheLastStart",
            {{0, "X.JPG"}, {18, ""}, {0, "X.GIF"}, {18, ""}, {-7, ""}},
            "1 JPG files\r\n1 GIF files\r\nDosError = -7 hit Enter to continue\r\n\r\n0 BMP "
            "files\r\n"
            "Unrecognized DOS Error #-7\r\nHit [Enter] to continue\r\n\r\n",
            {"X.GIF", "X.JPG"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
