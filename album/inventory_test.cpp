/*
 * Drives both listings with a scripted folder, so that a case decides the answer to every search.
 * The Inventory cases check the console text, the pauses, the sorted names and the patterns
 * searched for INVENTORY. The QuietInventory cases give list_images similar scripts and check its
 * return code and that the console stays untouched. A script is one queue for the three kinds, so
 * its answers must stand in the order JPG, GIF, BMP.
 */
#include "album/inventory.h"

#include "host/base/doscodes.h"
#include "host/posix/fexpand.h"
#include "tests/fakes.h"
#include "tests/matchers.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

namespace dos = host::dos;

// A search's entry, and the end of a listing.
FakeHit hit(const char *name, std::uint8_t attr = host::ARCHIVE) {
    return {dos::found, name, attr};
}
// Ends one kind's listing and not the whole script, so a folder without images needs it three
// times.
const FakeHit done{dos::no_more_files, ""};

constexpr int unknown_code = -7; // a code no DOS gives

// Every member has a default, so a case names just what it needs; a case without sorted or reads
// expects no names and no pauses.
struct InventoryCase {
    const char *name = "";
    std::deque<FakeHit> script = {}; // answers for the three listings in turn
    std::string shown = {};
    std::vector<std::string> sorted = {};
    std::vector<std::string> reads = {}; // what each pause showed while it read a key
};

void PrintTo(const InventoryCase &c, std::ostream *os) {
    *os << c.name;
}

class Inventory : public ::testing::TestWithParam<InventoryCase> {};

TEST_P(Inventory, CountsEachKindJudgesTheLastCodeAndSorts) {
    // Enter keys for the pauses, more than any case uses: DirectoryNotFound has the most, with
    // three.
    FakeConsole con("\r\r\r\r\r");
    FakeDir dir(GetParam().script);
    album::Run run;
    album::INVENTORY(run);
    EXPECT_EQ(con.shown, GetParam().shown);
    EXPECT_EQ(con.reads, GetParam().reads);
    std::vector<std::string> names;
    // FNAMS is filled from 1, so the loop runs up to and including NUMFILS.
    for (int i = 1; i <= run.listing->NUMFILS; ++i)
        names.push_back(run.listing->FNAMS[i].str());
    EXPECT_EQ(names, GetParam().sorted);
    const std::string cwd(host::FEXPAND("."));
    EXPECT_THAT(dir.searched, ElementsAre(cwd + "/*.jpg", cwd + "/*.gif", cwd + "/*.bmp"));
    // The listing announced before its first search: all three patterns, the tables' room.
    EXPECT_EQ(dir.planned, dir.searched);
    EXPECT_EQ(dir.planned_attr, host::ANYFILE);
    EXPECT_EQ(dir.planned_room, dirlist::MAXFN);
    EXPECT_EQ(dir.calls_before_plan, 0);
}

// ImagesOfTwoKinds ends on the no-more-files code, yet shows no "No files found", because five
// names are listed by then. In UnknownCodeAtTheLastStart the code is reported twice, first while
// the BMP files are being listed and then by INVENTORY's own judgement, hence two pauses; the two
// names found earlier are still sorted.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Inventory,
    ::testing::Values(
        InventoryCase{.name = "ImagesOfTwoKinds",
                      .script = {hit("c.jpg"), hit("a.jpg"), hit("b.jpg"), done, done, hit("x.bmp"),
                                 hit("a.bmp"), done},
                      .shown = "3 JPG files\r\n0 GIF files\r\n2 BMP files\r\n",
                      .sorted = {"A.BMP", "A.JPG", "B.JPG", "C.JPG", "X.BMP"}},
        InventoryCase{
            .name = "NoImages",
            .script = {done, done, done},
            .shown =
                "0 JPG files\r\n0 GIF files\r\n0 BMP files\r\nNo files found -- Try again\r\n"},
        InventoryCase{
            .name = "DirectoryNotFound",
            .script = {{dos::path_not_found, ""},
                       {dos::path_not_found, ""},
                       {dos::path_not_found, ""}},
            .shown =
                "Directory not found\r\nHit [cr] to end\r\n0 JPG files\r\n"
                "Directory not found\r\nHit [cr] to end\r\n0 GIF files\r\n"
                "Directory not found\r\nHit [cr] to end\r\n0 BMP files\r\nDirectory not found\r\n",
            .reads = {"Hit [cr] to end\r\n", "Hit [cr] to end\r\n", "Hit [cr] to end\r\n"}},
        InventoryCase{
            .name = "UnknownCodeAtTheLastStart",
            .script = {hit("X.JPG"), done, hit("X.GIF"), done, {unknown_code, ""}},
            .shown = "1 JPG files\r\n1 GIF files\r\nDosError = -7 hit Enter to continue\r\n\r\n"
                     "0 BMP files\r\n"
                     "Unrecognized DOS Error #-7\r\nHit [Enter] to continue\r\n\r\n",
            .sorted = {"X.GIF", "X.JPG"},
            .reads = {"DosError = -7 hit Enter to continue\r\n\r\n",
                      "Hit [Enter] to continue\r\n\r\n"}}),
    [](const auto &info) { return std::string(info.param.name); });

struct QuietCase {
    const char *name = "";
    std::deque<FakeHit> script = {}; // answers for the listings in turn
    // Decides how a listing goes on when its answers run out: 18 lets it end, while found keeps it
    // going until the table is full.
    int forever = -1;                // the code once the script is used up, -1 for 18
    int end = dos::found;            // what list_images returns
    std::vector<std::string> sorted = {};
};

void PrintTo(const QuietCase &c, std::ostream *os) {
    *os << c.name;
}

class QuietInventory : public ::testing::TestWithParam<QuietCase> {};

// Where the run's listing shows a screen and waits, the quiet one stops and says nothing.
TEST_P(QuietInventory, ListsAsTheRunDoesWithoutAWordAndStopsAtTrouble) {
    FakeConsole con;
    FakeDir dir(GetParam().script);
    // Set before list_images is called, since the script may run out during the listing.
    dir.forever = GetParam().forever;
    album::Run run;
    EXPECT_EQ(album::list_images(run), GetParam().end);
    EXPECT_EQ(con.shown, "");
    EXPECT_THAT(con.events, IsEmpty());
    std::vector<std::string> names;
    // Three names are enough to compare: the full-table case leaves MAXFN of them.
    for (int i = 1; i <= std::min<int>(run.listing->NUMFILS, 3); ++i)
        names.push_back(run.listing->FNAMS[i].str());
    EXPECT_EQ(names, GetParam().sorted);
    EXPECT_THAT(dir.planned, ElementsAre(host::FEXPAND("./*.jpg"), host::FEXPAND("./*.gif"),
                                         host::FEXPAND("./*.bmp")));
}

// ImagesOfTwoKindsSorted has no end after a.bmp; the used-up script supplies it.
// AMissingFolderStops gives a single answer, as the first bad code returns at once and the other
// kinds are not searched. AnUnknownCodeAfterAnEntryStops shows that names found before the trouble
// stay in the listing. AFullTableIsMoreThanARunTakes repeats its entry without end, so that the
// return value is MAXFN and not a search code.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, QuietInventory,
    ::testing::Values(
        QuietCase{
            .name = "ImagesOfTwoKindsSorted",
            .script =
                {hit("c.jpg"), hit("a.jpg"), done, {dos::file_not_found, ""}, done, hit("a.bmp")},
            .sorted = {"A.BMP", "A.JPG", "C.JPG"}},
        QuietCase{.name = "AMissingFolderStops",
                  .script = {{dos::path_not_found, ""}},
                  .end = dos::path_not_found},
        QuietCase{.name = "AnUnknownCodeAfterAnEntryStops",
                  .script = {hit("a.jpg"), {unknown_code, ""}},
                  .end = unknown_code,
                  .sorted = {"A.JPG"}},
        QuietCase{
            .name = "ASecondVolumeLabelIsPassedOver",
            .script = {hit("a.jpg"), hit("ONE", host::VOLUMEID), hit("TWO", host::VOLUMEID),
                       hit("LONG", host::READONLY | host::HIDDEN | host::SYSFILE | host::VOLUMEID)},
            .sorted = {"A.JPG"}},
        QuietCase{.name = "AFullTableIsMoreThanARunTakes",
                  .script = {hit("a.jpg")},
                  .forever = dos::found,
                  .end = dirlist::MAXFN,
                  .sorted = {"A.JPG", "A.JPG", "A.JPG"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
