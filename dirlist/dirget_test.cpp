#include "dirlist/dirget.h"

#include "dirlist/sortfile.h"
#include "dirlist/tables.h"
#include "host/base/halt.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace dirlist;

namespace {

class Dirget : public ::testing::Test {
  protected:
    void SetUp() override {
        NUMFILS = 0;
        VNAME = host::STR12();
        LONGNAMS = 0;
        WPATH = ".\\";
    }
    FakeConsole console{std::string(40, '\r')};
};

TEST_F(Dirget, NoMatchReturnsQuietly) {
    FakeDir dir({{18, ""}});
    DIRGET("/p/*.jpg", 63);
    EXPECT_EQ(NUMFILS, 0);
    EXPECT_EQ(LASTDERR, 18);
    EXPECT_EQ(console.shown, "");
    EXPECT_EQ(dir.calls, 1);
    EXPECT_EQ(dir.searched, std::vector<std::string>{"/p/*.jpg"});
}

TEST_F(Dirget, StartCodeTwoAsksForTheNextEntry) {
    FakeDir dir({{2, ""}, {0, "late.jpg"}, {18, ""}});
    DIRGET("/p/*.jpg", 63);
    EXPECT_EQ(NUMFILS, 1);
    EXPECT_EQ(FNAMS[1], std::string_view("LATE.JPG"));
    EXPECT_EQ(LASTDERR, 18);
    EXPECT_EQ(console.shown, "");
}

TEST_F(Dirget, ACodeAtTheStartShowsItsScreenAndWaitsForEnter) {
    const struct {
        std::string shown;
        int code;
        bool ends;
    } cases[] = {
        {"Directory not found\r\nHit [cr] to end\r\n", 3, false},
        {"DosError = 99 hit Enter to continue\r\n\r\n", 99, false},
        {"DosError = -5 hit Enter to continue\r\n\r\n", -5, false},
        {"Drive not ready\r\nHit [cr] to end\r\n", 152, true},
    };
    for (const auto &c : cases) {
        FakeConsole con("\r");
        FakeDir dir({{c.code, ""}, {0, "never.jpg"}});
        bool ended = false;
        try {
            DIRGET("/p/*.jpg", 63);
        } catch (const host::ProgramEnd &end) {
            ended = end.status == 0;
        }
        EXPECT_EQ(ended, c.ends) << c.code;
        EXPECT_EQ(con.shown, c.shown) << c.code;
        EXPECT_EQ(con.typed, "") << "waited for Enter, code " << c.code;
        EXPECT_EQ(NUMFILS, 0) << c.code;
        if (!c.ends) {
            EXPECT_EQ(LASTDERR, c.code);
        }
        EXPECT_EQ(dir.calls, 1) << c.code;
    }
}

TEST_F(Dirget, LaterCodesShowALineOrPassSilentlyAndTheSearchGoesOn) {
    FakeDir dir({{0, "a.jpg"},
                 {2, ""},
                 {0, "b.jpg"},
                 {3, ""},
                 {152, ""},
                 {77, ""},
                 {0, "c.jpg"},
                 {18, ""}});
    DIRGET("/p/*.jpg", 63);
    EXPECT_EQ(NUMFILS, 3);
    EXPECT_EQ(FNAMS[3], std::string_view("C.JPG"));
    EXPECT_EQ(console.shown, "DosError = 2 hit Enter to continue\r\n\r\n"
                             "DosError = 77 hit Enter to continue\r\n\r\n");
    EXPECT_EQ(LASTDERR, 18);
}

TEST_F(Dirget, StoresNamesUpperCasedAndWholeBesideTheirSpellingWithAttributeAndSize) {
    const std::string longest = std::string(251, 'x') + ".jpg";
    FakeDir dir({{0, "Summer holiday.jpg", host::ARCHIVE, 1234},
                 {0, "OLD.JPG", host::DIRECTORY, 0},
                 {0, "\xe9t\xe9.jpg", host::HIDDEN | host::ARCHIVE, 7},
                 {0, longest}});
    DIRGET("/p/*.jpg", 63);
    ASSERT_EQ(NUMFILS, 4);
    EXPECT_EQ(FNAMS[1], std::string_view("SUMMER HOLIDAY.JPG"));
    EXPECT_EQ(spelling(1), std::string_view("Summer holiday.jpg"));
    EXPECT_EQ(FLEN[1], 1234);
    EXPECT_EQ(FATTR[2], host::DIRECTORY);
    EXPECT_EQ(spelling(2), std::string_view("OLD.JPG"));
    EXPECT_EQ(FNAMS[3], std::string_view("\xe9T\xe9.JPG"));
    EXPECT_EQ(spelling(3), std::string_view("\xe9t\xe9.jpg"));
    EXPECT_EQ(FATTR[3], host::HIDDEN | host::ARCHIVE);
    EXPECT_EQ(FNAMS[4], std::string_view(std::string(251, 'X') + ".JPG"));
    EXPECT_EQ(spelling(4), std::string_view(longest));
}

TEST_F(Dirget, LabelsAndLongNameEntriesAreNoImagesAndASecondLabelWarns) {
    FakeDir dir({{0, "VOLUME-ONE", 8},
                 {0, "lfn1", 15},
                 {0, "lfn2", 47},
                 {0, "x.jpg"},
                 {0, "Second Label", 31},
                 {18, ""}});
    DIRGET("/p/*.jpg", 63);
    EXPECT_EQ(NUMFILS, 1);
    EXPECT_EQ(LONGNAMS, 2);
    EXPECT_EQ(VNAME, std::string_view("VOLUME-ONE"));
    EXPECT_EQ(console.shown, "WARNING: >1 VolumeID. Second Label found in path .\\\r\n\r\n");
    const std::vector<std::string> beep{"tone 300", "pause 100", "tone 100", "pause 200", "tone 0"};
    EXPECT_EQ(console.events, beep);
}

TEST_F(Dirget, ALabelThroughFindnextIsKeptWhenNoneIsSet) {
    FakeDir dir({{0, "a.jpg"}, {0, "LABEL", 8}, {18, ""}});
    DIRGET("/p/*.jpg", 63);
    EXPECT_EQ(VNAME, std::string_view("LABEL"));
    EXPECT_EQ(console.shown, "");
}

TEST_F(Dirget, ThreeCallsAppendAndALaterFirstLabelReplacesQuietly) {
    {
        FakeDir dir({{0, "OLDLABEL", 8}, {0, "j1.jpg"}, {0, "j2.jpg"}, {0, "j3.jpg"}, {18, ""}});
        DIRGET("/p/*.jpg", 63);
    }
    {
        FakeDir dir({{18, ""}});
        DIRGET("/p/*.gif", 63);
    }
    {
        FakeDir dir({{0, "NEWLABEL", 8}, {0, "b2.bmp"}, {0, "b1.bmp"}, {18, ""}});
        DIRGET("/p/*.bmp", 63);
    }
    ASSERT_EQ(NUMFILS, 5);
    EXPECT_EQ(FNAMS[4], std::string_view("B2.BMP"));
    EXPECT_EQ(FNAMS[5], std::string_view("B1.BMP"));
    EXPECT_EQ(VNAME, std::string_view("NEWLABEL"));
    EXPECT_EQ(console.shown, "");
}

std::deque<FakeHit> many_hits(int n) {
    std::deque<FakeHit> hits;
    for (int i = 1; i <= n; ++i)
        hits.push_back({0, "f" + std::to_string(i) + ".jpg"});
    hits.push_back({18, ""});
    return hits;
}

TEST_F(Dirget, The999thEntryIsStoredAndThe1000thEndsTheProgram) {
    {
        FakeDir dir(many_hits(999));
        DIRGET("/p/*.jpg", 63);
        EXPECT_EQ(NUMFILS, 999);
        EXPECT_EQ(console.shown, "");
    }
    FakeDir dir(many_hits(1));
    EXPECT_THROW(DIRGET("/p/*.gif", 63), host::ProgramEnd);
    EXPECT_EQ(NUMFILS, 1000);
    EXPECT_EQ(dir.calls, 1); // no further search once full
    EXPECT_EQ(console.shown, "\x1b[23;1H\x1b[K\aMore than 1000 files in directory\r\n"
                             "Please rearrange your disk storage and try again\r\n"
                             "Hit [Enter] to quit\r\n");
}

TEST_F(Dirget, TheOverflowScreenMovesNoCursorWithoutATerminal) {
    FakeConsole plain("\r", false);
    FakeDir dir(many_hits(1000));
    EXPECT_THROW(DIRGET("/p/*.jpg", 63), host::ProgramEnd);
    EXPECT_EQ(plain.shown.substr(0, 11), "\aMore than ");
}

TEST_F(Dirget, ASearchThatNeverEndsIsCutOff) {
    {
        FakeDir dir({{0, "a.jpg"}});
        dir.forever = 99;
        DIRGET("/p/*.jpg", 63);
        EXPECT_EQ(dir.calls, 1 + max_bad_codes);
    }
    std::string line = "DosError = 99 hit Enter to continue\r\n\r\n";
    std::string all;
    for (int i = 0; i < max_bad_codes; ++i)
        all += line;
    EXPECT_EQ(console.shown, all);
    EXPECT_EQ(LASTDERR, 18);
    EXPECT_EQ(NUMFILS, 1);
    FakeDir silent({{2, ""}});
    silent.forever = 152;
    DIRGET("/p/*.gif", 63);
    EXPECT_EQ(silent.calls, 1 + max_bad_codes);
}

} // namespace
