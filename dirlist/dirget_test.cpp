/*
 * Drives DIRGET with scripted search results and scripted keys, then checks what it leaves in the
 * listing, on the screen and in the count of search calls. The results are given in the order in
 * which FINDFIRST and then FINDNEXT deliver them, so the script must be set up before DIRGET runs.
 * Calls within one test share the fixture's listing, and entries add up across them. Where DIRGET
 * halts, the end of the program arrives as a host::ProgramEnd exception.
 */
#include "dirlist/dirget.h"

#include "dirlist/listing.h"
#include "dirlist/sortfile.h"
#include "host/base/doscodes.h"
#include "host/base/halt.h"
#include "tests/fakes.h"
#include "tests/matchers.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace dirlist;

namespace {

namespace dos = host::dos;

// A search's entry, and the end of a listing.
FakeHit hit(const std::string &name, std::uint8_t attr = host::ARCHIVE) {
    // The default attribute has no VOLUMEID bit, so take_entry appends such a hit to the tables.
    return {dos::found, name, attr};
}
const FakeHit done{dos::no_more_files, ""};

// The attribute bits that mark an entry of a long name.
constexpr std::uint8_t long_name = host::READONLY | host::HIDDEN | host::SYSFILE | host::VOLUMEID;

class Dirget : public ::testing::Test {
  protected:
    // DIRGET does not derive WPATH from its path argument; the second-label warning prints it, so
    // it is set here.
    void SetUp() override { listing.WPATH = ".\\"; }
    Listing listing;
    // Each wait for Enter uses up one key. The longest run of waits here is 16, one for each bad
    // code before the cut-off.
    FakeConsole console{std::string(40, '\r')};
};

// Code 18 from FINDFIRST is no failed start, and it keeps the loop from being entered, hence one
// call and no screen.
TEST_F(Dirget, NoMatchReturnsQuietly) {
    FakeDir dir({done});
    DIRGET(listing, "/p/*.jpg", host::ANYFILE);
    EXPECT_EQ(listing.NUMFILS, 0);
    EXPECT_EQ(listing.LASTDERR, dos::no_more_files);
    EXPECT_EQ(console.shown, "");
    EXPECT_EQ(dir.calls, 1);
    EXPECT_THAT(dir.searched, ElementsAre("/p/*.jpg"));
}

// Code 2 from FINDFIRST stores nothing but does not end the listing: the loop stops at 18, so
// FINDNEXT is still asked and delivers the late entry.
TEST_F(Dirget, StartCodeTwoAsksForTheNextEntry) {
    FakeDir dir({{dos::file_not_found, ""}, hit("late.jpg"), done});
    DIRGET(listing, "/p/*.jpg", host::ANYFILE);
    EXPECT_EQ(listing.NUMFILS, 1);
    EXPECT_EQ(listing.FNAMS[1], std::string_view("LATE.JPG"));
    EXPECT_EQ(listing.LASTDERR, dos::no_more_files);
    EXPECT_EQ(console.shown, "");
}

TEST_F(Dirget, ACodeAtTheStartShowsItsScreenAndWaitsForEnter) {
    const struct {
        std::string shown;
        int code;
        bool ends;
        std::string asked; // what was shown while the key was read
    } cases[] = {
        {"Directory not found\r\nHit [cr] to end\r\n", dos::path_not_found, false,
         "Hit [cr] to end\r\n"},
        {"DosError = 99 hit Enter to continue\r\n\r\n", 99, false,
         "DosError = 99 hit Enter to continue\r\n\r\n"},
        {"DosError = -5 hit Enter to continue\r\n\r\n", -5, false,
         "DosError = -5 hit Enter to continue\r\n\r\n"},
        {"Drive not ready\r\nHit [cr] to end\r\n", dos::drive_not_ready, true,
         "Hit [cr] to end\r\n"},
    };
    // The hit behind the failing code is bait: if the listing went on after a failed start,
    // NUMFILS would become 1 and the calls 2.
    for (const auto &c : cases) {
        FakeConsole con("\r");
        FakeDir dir({{c.code, ""}, hit("never.jpg")});
        bool ended = false;
        try {
            DIRGET(listing, "/p/*.jpg", host::ANYFILE);
        } catch (const host::ProgramEnd &end) {
            // Stays false for any other exit status, so the drive case checks the status as well
            // as the halt.
            ended = end.status == 0;
        }
        EXPECT_EQ(ended, c.ends) << c.code;
        EXPECT_EQ(con.shown, c.shown) << c.code;
        EXPECT_THAT(con.reads, ElementsAre(c.asked)) << c.code;
        EXPECT_EQ(con.typed, "") << "waited for Enter, code " << c.code;
        EXPECT_EQ(listing.NUMFILS, 0) << c.code;
        if (!c.ends) {
            EXPECT_EQ(listing.LASTDERR, c.code);
        }
        EXPECT_EQ(dir.calls, 1) << c.code;
    }
}

// Codes 2 and 77 show a line here, while a missing path and a drive that is not ready pass
// silently. The hit b.jpg sets the run of bad codes back to 0, and the three after it stay well
// below max_bad_codes.
TEST_F(Dirget, LaterCodesShowALineOrPassSilentlyAndTheSearchGoesOn) {
    FakeDir dir({hit("a.jpg"),
                 {dos::file_not_found, ""},
                 hit("b.jpg"),
                 {dos::path_not_found, ""},
                 {dos::drive_not_ready, ""},
                 {77, ""},
                 hit("c.jpg"),
                 done});
    DIRGET(listing, "/p/*.jpg", host::ANYFILE);
    EXPECT_EQ(listing.NUMFILS, 3);
    EXPECT_EQ(listing.FNAMS[3], std::string_view("C.JPG"));
    EXPECT_EQ(console.shown, "DosError = 2 hit Enter to continue\r\n\r\n"
                             "DosError = 77 hit Enter to continue\r\n\r\n");
    EXPECT_EQ(listing.LASTDERR, dos::no_more_files);
}

TEST_F(Dirget, StoresNamesUpperCasedAndWholeBesideTheirSpelling) {
    // 251 letters and the four characters of ".jpg" make 255, the longest name that the case bits
    // of LowerBits can cover.
    const std::string longest = std::string(251, 'x') + ".jpg";
    FakeDir dir({{dos::found, "Summer holiday.jpg", host::ARCHIVE},
                 {dos::found, "OLD.JPG", host::DIRECTORY},
                 {dos::found, "\xe9t\xe9.jpg", host::HIDDEN | host::ARCHIVE},
                 hit(longest)});
    DIRGET(listing, "/p/*.jpg", host::ANYFILE);
    ASSERT_EQ(listing.NUMFILS, 4);
    EXPECT_EQ(listing.FNAMS[1], std::string_view("SUMMER HOLIDAY.JPG"));
    EXPECT_EQ(spelling(listing, 1), std::string_view("Summer holiday.jpg"));
    EXPECT_EQ(spelling(listing, 2), std::string_view("OLD.JPG"));
    // Just the letter t is raised; the bytes \xe9 lie outside ASCII and stay as they were, so they
    // need no case bit.
    EXPECT_EQ(listing.FNAMS[3], std::string_view("\xe9T\xe9.JPG"));
    EXPECT_EQ(spelling(listing, 3), std::string_view("\xe9t\xe9.jpg"));
    EXPECT_EQ(listing.FNAMS[4], std::string_view(std::string(251, 'X') + ".JPG"));
    EXPECT_EQ(spelling(listing, 4), std::string_view(longest));
}

// The first entry sets VNAME. Both lfn entries carry the four long_name bits without DIRECTORY and
// are passed over, ARCHIVE making no difference. The last one has DIRECTORY too, so it counts as a
// label, and with VNAME already set it brings the warning.
TEST_F(Dirget, LabelsAndLongNameEntriesAreNoImagesAndASecondLabelWarns) {
    FakeDir dir({hit("VOLUME-ONE", host::VOLUMEID), hit("lfn1", long_name),
                 hit("lfn2", long_name | host::ARCHIVE), hit("x.jpg"),
                 hit("Second Label", long_name | host::DIRECTORY), // a folder is no long name
                 done});
    DIRGET(listing, "/p/*.jpg", host::ANYFILE);
    EXPECT_EQ(listing.NUMFILS, 1);
    EXPECT_EQ(listing.VNAME, std::string_view("VOLUME-ONE"));
    EXPECT_EQ(console.shown, "WARNING: >1 VolumeID. Second Label found in path .\\\r\n\r\n");
    // What was on the screen at the read equals the final text: the whole warning is out before
    // Enter is awaited.
    EXPECT_THAT(console.reads, ElementsAre(console.shown));
    EXPECT_THAT(console.events,
                ElementsAre("tone 300", "pause 100", "tone 100", "pause 200", "tone 0"));
}

// A label from FINDNEXT is taken without a warning as long as VNAME is empty.
TEST_F(Dirget, ALabelThroughFindnextIsKeptWhenNoneIsSet) {
    FakeDir dir({hit("a.jpg"), hit("LABEL", host::VOLUMEID), done});
    DIRGET(listing, "/p/*.jpg", host::ANYFILE);
    EXPECT_EQ(listing.VNAME, std::string_view("LABEL"));
    EXPECT_EQ(console.shown, "");
}

TEST_F(Dirget, ThreeCallsAppendAndALaterFirstLabelReplacesQuietly) {
    {
        FakeDir dir(
            {hit("OLDLABEL", host::VOLUMEID), hit("j1.jpg"), hit("j2.jpg"), hit("j3.jpg"), done});
        DIRGET(listing, "/p/*.jpg", host::ANYFILE);
    }
    {
        FakeDir dir({done});
        DIRGET(listing, "/p/*.gif", host::ANYFILE);
    }
    {
        // NEWLABEL replaces OLDLABEL quietly because it is the first result of its call; after
        // another hit it would count as a second label and warn.
        FakeDir dir({hit("NEWLABEL", host::VOLUMEID), hit("b2.bmp"), hit("b1.bmp"), done});
        DIRGET(listing, "/p/*.bmp", host::ANYFILE);
    }
    ASSERT_EQ(listing.NUMFILS, 5);
    // The new entries follow the three of the first call, 3 + 0 + 2 = 5, and keep the search's
    // order: sorting is left to SORTFILE.
    EXPECT_EQ(listing.FNAMS[4], std::string_view("B2.BMP"));
    EXPECT_EQ(listing.FNAMS[5], std::string_view("B1.BMP"));
    EXPECT_EQ(listing.VNAME, std::string_view("NEWLABEL"));
    EXPECT_EQ(console.shown, "");
}

// Gives n + 1 results: the hits f1.jpg to fn.jpg, then the end code.
std::deque<FakeHit> many_hits(int n) {
    std::deque<FakeHit> hits;
    for (int i = 1; i <= n; ++i)
        hits.push_back(hit("f" + std::to_string(i) + ".jpg"));
    hits.push_back(done);
    return hits;
}

TEST_F(Dirget, The999thEntryIsStoredAndThe1000thEndsTheProgram) {
    {
        FakeDir dir(many_hits(999));
        DIRGET(listing, "/p/*.jpg", host::ANYFILE);
        EXPECT_EQ(listing.NUMFILS, 999);
        EXPECT_EQ(console.shown, "");
    }
    // One more hit takes NUMFILS from 999 to 1000. FINDFIRST delivers it, the loop condition then
    // fails before any FINDNEXT, and DIRGET shows the full-table screen even though the search had
    // nothing more to give.
    FakeDir dir(many_hits(1));
    EXPECT_THROW(DIRGET(listing, "/p/*.gif", host::ANYFILE), host::ProgramEnd);
    EXPECT_EQ(listing.NUMFILS, 1000);
    EXPECT_EQ(dir.calls, 1); // no further search once full
    // GOTOXY takes the column first, the escape sequence the row: GOTOXY(1, 23) comes out as 23;1.
    EXPECT_EQ(console.shown, "\x1b[23;1H\x1b[K\aMore than 1000 files in directory\r\n"
                             "Please rearrange your disk storage and try again\r\n"
                             "Hit [Enter] to quit\r\n");
    EXPECT_THAT(console.reads, ElementsAre("Hit [Enter] to quit\r\n"));
}

// With false as its second argument the console shows no escape sequences, so the text begins with
// the bell.
TEST_F(Dirget, TheOverflowScreenMovesNoCursorWithoutATerminal) {
    FakeConsole plain("\r", false);
    FakeDir dir(many_hits(1000));
    EXPECT_THROW(DIRGET(listing, "/p/*.jpg", host::ANYFILE), host::ProgramEnd);
    EXPECT_THAT(plain.shown, StartsWith("\aMore than "));
}

TEST_F(Dirget, ASearchThatNeverEndsIsCutOff) {
    {
        FakeDir dir({hit("a.jpg")});
        dir.forever = 99;
        DIRGET(listing, "/p/*.jpg", host::ANYFILE);
        // One FINDFIRST that finds a.jpg, then 16 FINDNEXT calls that fail, 17 in all.
        EXPECT_EQ(dir.calls, 1 + max_bad_codes);
    }
    std::string line = "DosError = 99 hit Enter to continue\r\n\r\n";
    std::string all;
    for (int i = 0; i < max_bad_codes; ++i)
        all += line;
    EXPECT_EQ(console.shown, all);
    // The cut-off stores 18 in LASTDERR, so a caller sees the same code as after a normal end, and
    // a.jpg stays listed.
    EXPECT_EQ(listing.LASTDERR, dos::no_more_files);
    EXPECT_EQ(listing.NUMFILS, 1);
    // The start code 2 does not count towards the run, so 16 further calls follow. Codes that show
    // nothing are counted too, otherwise this search would loop without end.
    FakeDir silent({{dos::file_not_found, ""}});
    silent.forever = dos::drive_not_ready;
    DIRGET(listing, "/p/*.gif", host::ANYFILE);
    EXPECT_EQ(silent.calls, 1 + max_bad_codes);
}

} // namespace
