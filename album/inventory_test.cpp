#include "album/inventory.h"

#include "dirlist/tables.h"
#include "host/posix/fexpand.h"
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

struct QuietCase {
    const char *name;
    std::deque<FakeHit> script; // answers for the listings in turn
    int forever;                // the code once the script is used up, -1 for 18
    int end;                    // what list_images returns
    std::vector<std::string> sorted;
};

void PrintTo(const QuietCase &c, std::ostream *os) {
    *os << c.name;
}

class QuietInventory : public ::testing::TestWithParam<QuietCase> {};

// Where the run's listing shows a screen and waits, the quiet one stops and says nothing.
TEST_P(QuietInventory, ListsAsTheRunDoesWithoutAWordAndStopsAtTrouble) {
    FakeConsole con;
    FakeDir dir(GetParam().script);
    dir.forever = GetParam().forever;
    EXPECT_EQ(album::list_images(), GetParam().end);
    EXPECT_EQ(con.shown, "");
    EXPECT_TRUE(con.events.empty());
    std::vector<std::string> names;
    for (int i = 1; i <= std::min<int>(dirlist::NUMFILS, 3); ++i)
        names.push_back(dirlist::FNAMS[i].str());
    EXPECT_EQ(names, GetParam().sorted);
    EXPECT_EQ(dir.planned,
              (std::vector<std::string>{host::FEXPAND("./*.jpg"), host::FEXPAND("./*.gif"),
                                        host::FEXPAND("./*.bmp")}));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, QuietInventory,
    ::testing::Values(
        QuietCase{"ImagesOfTwoKindsSorted",
                  {{0, "c.jpg"}, {0, "a.jpg"}, {18, ""}, {2, ""}, {18, ""}, {0, "a.bmp"}},
                  -1,
                  0,
                  {"A.BMP", "A.JPG", "C.JPG"}},
        QuietCase{"AMissingFolderStops", {{3, ""}}, -1, 3, {}},
        QuietCase{"AnUnknownCodeAfterAnEntryStops", {{0, "a.jpg"}, {-7, ""}}, -1, -7, {"A.JPG"}},
        QuietCase{"ASecondVolumeLabelIsPassedOver",
                  {{0, "a.jpg"},
                   {0, "ONE", host::VOLUMEID},
                   {0, "TWO", host::VOLUMEID},
                   {0, "LONG", host::READONLY | host::HIDDEN | host::SYSFILE | host::VOLUMEID}},
                  -1,
                  0,
                  {"A.JPG"}},
        QuietCase{"AFullTableIsMoreThanARunTakes",
                  {{0, "a.jpg"}},
                  0,
                  dirlist::MAXFN,
                  {"A.JPG", "A.JPG", "A.JPG"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
