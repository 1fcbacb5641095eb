#include "dirlist/dirget.h"

#include "dirlist/globals.h"
#include "dirlist/sortfile.h"
#include "host/program.h"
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
    FAKECONSOLE CON{std::string(40, '\r')};
};

TEST_F(Dirget, NoMatchReturnsQuietly) {
    FAKEDIR dir({{18, ""}});
    DIRGET("/p/*.jpg", 63);
    EXPECT_EQ(NUMFILS, 0);
    EXPECT_EQ(LASTDERR, 18);
    EXPECT_EQ(CON.SHOWN, "");
    EXPECT_EQ(dir.CALLS, 1);
    EXPECT_EQ(dir.PATTERNS, std::vector<std::string>{"/p/*.jpg"});
}

TEST_F(Dirget, StartCodeTwoAsksForTheNextEntry) {
    FAKEDIR dir({{2, ""}, {0, "late.jpg"}, {18, ""}});
    DIRGET("/p/*.jpg", 63);
    EXPECT_EQ(NUMFILS, 1);
    EXPECT_EQ(FNAMS[1], std::string_view("LATE.JPG"));
    EXPECT_EQ(LASTDERR, 18);
    EXPECT_EQ(CON.SHOWN, "");
}

TEST_F(Dirget, StartScreens) {
    const struct {
        std::string SHOWN;
        int CODE;
        bool ENDS;
    } cases[] = {
        {"Directory not found\r\nHit [cr] to end\r\n", 3, false},
        {"DosError = 99 hit Enter to continue\r\n\r\n", 99, false},
        {"DosError = -5 hit Enter to continue\r\n\r\n", -5, false},
        {"Drive not ready\r\nHit [cr] to end\r\n", 152, true},
    };
    for (const auto &c : cases) {
        FAKECONSOLE con("\r");
        FAKEDIR dir({{c.CODE, ""}, {0, "never.jpg"}});
        bool ended = false;
        try {
            DIRGET("/p/*.jpg", 63);
        } catch (const host::ProgramEnd &end) {
            ended = end.status == 0;
        }
        EXPECT_EQ(ended, c.ENDS) << c.CODE;
        EXPECT_EQ(con.SHOWN, c.SHOWN) << c.CODE;
        EXPECT_EQ(con.TYPED, "") << "waited for Enter, code " << c.CODE;
        EXPECT_EQ(NUMFILS, 0) << c.CODE;
        if (!c.ENDS) {
            EXPECT_EQ(LASTDERR, c.CODE);
        }
        EXPECT_EQ(dir.CALLS, 1) << c.CODE;
    }
}

TEST_F(Dirget, LaterCodesShowALineOrPassSilentlyAndTheSearchGoesOn) {
    FAKEDIR dir({{0, "a.jpg"},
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
    EXPECT_EQ(CON.SHOWN, "DosError = 2 hit Enter to continue\r\n\r\n"
                         "DosError = 77 hit Enter to continue\r\n\r\n");
    EXPECT_EQ(LASTDERR, 18);
}

TEST_F(Dirget, StoresNamesUpperCasedAndWholeBesideTheirSpellingWithAttributeAndSize) {
    const std::string longest = std::string(251, 'x') + ".jpg";
    FAKEDIR dir({{0, "Summer holiday.jpg", host::ARCHIVE, 1234},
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

TEST_F(Dirget, LabelsAndLongNameEntries) {
    FAKEDIR dir({{0, "VOLUME-ONE", 8},
                 {0, "lfn1", 15},
                 {0, "lfn2", 47},
                 {0, "x.jpg"},
                 {0, "Second Label", 31},
                 {18, ""}});
    DIRGET("/p/*.jpg", 63);
    EXPECT_EQ(NUMFILS, 1);
    EXPECT_EQ(LONGNAMS, 2);
    EXPECT_EQ(VNAME, std::string_view("VOLUME-ONE"));
    EXPECT_EQ(CON.SHOWN, "WARNING: >1 VolumeID. Second Label found in path .\\\r\n\r\n");
    const std::vector<std::string> beep{"tone 300", "pause 100", "tone 100", "pause 200", "tone 0"};
    EXPECT_EQ(CON.EVENTS, beep);
}

TEST_F(Dirget, ALabelThroughFindnextIsKeptWhenNoneIsSet) {
    FAKEDIR dir({{0, "a.jpg"}, {0, "LABEL", 8}, {18, ""}});
    DIRGET("/p/*.jpg", 63);
    EXPECT_EQ(VNAME, std::string_view("LABEL"));
    EXPECT_EQ(CON.SHOWN, "");
}

TEST_F(Dirget, ThreeCallsAppendAndALaterFirstLabelReplacesQuietly) {
    {
        FAKEDIR dir({{0, "OLDLABEL", 8}, {0, "j1.jpg"}, {0, "j2.jpg"}, {0, "j3.jpg"}, {18, ""}});
        DIRGET("/p/*.jpg", 63);
    }
    {
        FAKEDIR dir({{18, ""}});
        DIRGET("/p/*.gif", 63);
    }
    {
        FAKEDIR dir({{0, "NEWLABEL", 8}, {0, "b2.bmp"}, {0, "b1.bmp"}, {18, ""}});
        DIRGET("/p/*.bmp", 63);
    }
    ASSERT_EQ(NUMFILS, 5);
    EXPECT_EQ(FNAMS[4], std::string_view("B2.BMP"));
    EXPECT_EQ(FNAMS[5], std::string_view("B1.BMP"));
    EXPECT_EQ(VNAME, std::string_view("NEWLABEL"));
    EXPECT_EQ(CON.SHOWN, "");
}

std::deque<FAKEHIT> MANY(int n) {
    std::deque<FAKEHIT> hits;
    for (int i = 1; i <= n; ++i)
        hits.push_back({0, "f" + std::to_string(i) + ".jpg"});
    hits.push_back({18, ""});
    return hits;
}

TEST_F(Dirget, The999thEntryIsStoredAndThe1000thEndsTheProgram) {
    {
        FAKEDIR dir(MANY(999));
        DIRGET("/p/*.jpg", 63);
        EXPECT_EQ(NUMFILS, 999);
        EXPECT_EQ(CON.SHOWN, "");
    }
    FAKEDIR dir(MANY(1));
    EXPECT_THROW(DIRGET("/p/*.gif", 63), host::ProgramEnd);
    EXPECT_EQ(NUMFILS, 1000);
    EXPECT_EQ(dir.CALLS, 1); // no further search once full
    EXPECT_EQ(CON.SHOWN, "\x1b[23;1H\x1b[K\aMore than 1000 files in directory\r\n"
                         "Please rearrange your disk storage and try again\r\n"
                         "Hit [Enter] to quit\r\n");
}

TEST_F(Dirget, TheOverflowScreenMovesNoCursorWithoutATerminal) {
    FAKECONSOLE plain("\r", false);
    FAKEDIR dir(MANY(1000));
    EXPECT_THROW(DIRGET("/p/*.jpg", 63), host::ProgramEnd);
    EXPECT_EQ(plain.SHOWN.substr(0, 11), "\aMore than ");
}

TEST_F(Dirget, ASearchThatNeverEndsIsCutOff) {
    {
        FAKEDIR dir({{0, "a.jpg"}});
        dir.FOREVER = 99;
        DIRGET("/p/*.jpg", 63);
        EXPECT_EQ(dir.CALLS, 1 + max_bad_codes);
    }
    std::string line = "DosError = 99 hit Enter to continue\r\n\r\n";
    std::string all;
    for (int i = 0; i < max_bad_codes; ++i)
        all += line;
    EXPECT_EQ(CON.SHOWN, all);
    EXPECT_EQ(LASTDERR, 18);
    EXPECT_EQ(NUMFILS, 1);
    FAKEDIR silent({{2, ""}});
    silent.FOREVER = 152;
    DIRGET("/p/*.gif", 63);
    EXPECT_EQ(silent.CALLS, 1 + max_bad_codes);
}

} // namespace
