/*
 * Checks the caption name pass, which works on the album namespace's globals, against a table of
 * caption texts. Each text is used twice: once for the names the pass stores, and once to compare
 * them with the images on the pages of a whole album run. A last test calls the pass directly with
 * more entries than the table holds.
 */
#include "album/captionpass.h"

#include "album/globals.h"
#include "tests/albumrun.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

using NAMES = std::vector<std::string>;

struct CAPTIONCASE {
    const char *NAME;
    std::string TEXT;
    NAMES EXPECTED;
};

// GoogleTest picks this overload by the argument's namespace, so a failure shows the case's name.
void PrintTo(const CAPTIONCASE &c, std::ostream *os) {
    *os << c.NAME;
}

class CaptionNames : public ::testing::TestWithParam<CAPTIONCASE> {
  protected:
    SCRATCHDIR DIR;
};

TEST_P(CaptionNames, StoresTheNameOfEveryEntry) {
    EXPECT_EQ(CAPTIONRUN(GetParam().TEXT), GetParam().EXPECTED);
    EXPECT_FALSE(host::is_open(album::IFL));
}

// The album pass must find the same name lines, whatever the blank lines do to its pages.
TEST_P(CaptionNames, TheAlbumPassNamesTheSameImages) {
    // A named copy, since ALBUMRUN takes the text by address.
    const std::string text = GetParam().TEXT;
    // Kept in a vector of its own before the album run starts, so the comparison does not depend
    // on what that run leaves in the globals.
    const NAMES stored = CAPTIONRUN(text);
    ALBUMRUN("trip", &text);
    EXPECT_EQ(PAGEIMAGES(), stored);
}

const std::string EXAMPLE = "Summer trip\r\n"
                            "\r\n"
                            "IMG001.JPG Harbour at dawn\r\n"
                            "seen from the north pier\r\n"
                            "\r\n"
                            "  img002.jpg Fishing boats\r\n"
                            "\r\n"
                            "\r\n"
                            "IMG003.JPG Market\r\n"
                            "IMG004.JPG Church\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, CaptionNames,
    ::testing::Values(
        CAPTIONCASE{"Example", EXAMPLE, {"IMG001.JPG", "IMG002.JPG", "IMG003.JPG"}},
        CAPTIONCASE{"Empty", "", {}}, CAPTIONCASE{"TitleOnly", "A.JPG looks like a name\r\n", {}},
        CAPTIONCASE{
            "FirstLineAfterTitleIsAName", "T\nA.JPG a\nB.JPG b\n\nC.JPG c\n", {"A.JPG", "C.JPG"}},
        CAPTIONCASE{"BlanksOnlyLineIsBlank", "T\n\nA.JPG a\n   \nB.JPG b\n", {"A.JPG", "B.JPG"}},
        CAPTIONCASE{"TabLineIsText", "T\n\nA.JPG a\n\t\nB.JPG b\n\n\t\nC.JPG c\n", {"A.JPG", "\t"}},
        CAPTIONCASE{"ManyBlankLinesAreOneSeparator",
                    "T\n\n\n\nA.JPG a\n\n\n\n\nB.JPG b",
                    {"A.JPG", "B.JPG"}},
        CAPTIONCASE{"NameAloneIsTheWholeLine",
                    "T\n\nIMG001.JPG\n\nimg002.jpg cap\n",
                    {"IMG001.JPG", "IMG002.JPG"}},
        CAPTIONCASE{"LongNameIsKeptWhole",
                    "T\n\nIMG_20240101_123456.jpeg x\n",
                    {"IMG_20240101_123456.JPEG"}},
        CAPTIONCASE{"TabIsNoSeparator", "T\n\nA.JPG\tcaption here\n", {"A.JPG\tCAPTION"}},
        CAPTIONCASE{"OnlyAToZAreUpperCased", "T\n\n\xe9t\xe9-1_a.jpg x\n", {"\xe9T\xe9-1_A.JPG"}},
        CAPTIONCASE{"DuplicatesAreStoredTwice", "T\n\nA.JPG 1\n\nA.JPG 2\n", {"A.JPG", "A.JPG"}},
        CAPTIONCASE{"CtrlZAtLineStartEndsTheFile",
                    "T\n\nA.JPG a\n\n\x1a"
                    "B.JPG b\n\nC.JPG\n",
                    {"A.JPG"}},
        CAPTIONCASE{"SingleCharacterName", "T\n\nx\n", {"X"}},
        CAPTIONCASE{"LongLineIsCut",
                    "T\n\n" + std::string(300, 'n') + " cap\n\nB.JPG\n",
                    {std::string(255, 'N'), "B.JPG"}}),
    [](const auto &info) { return std::string(info.param.NAME); });

TEST(CaptionNamesBeyondTheTable, StoresTheFirst1000AndSaysHowManyWereLeftOut) {
    SCRATCHDIR dir;
    std::string text = "Big\r\n\r\n";
    // The empty line after each entry matters: without it the next P line would be caption text
    // and P1.JPG the one name stored.
    for (int i = 1; i <= 1003; ++i)
        text += "P" + std::to_string(i) + ".JPG x\r\n\r\n";
    FAKECONSOLE con;
    PUTFILE("big.txt", text);
    // CAPTIONNAMES resets IFL without naming a file, so it must be bound before the call.
    host::ASSIGN(album::IFL, "big.txt");
    album::CAPTIONNAMES();
    EXPECT_EQ(album::NFFILS, 1000);
    // The table counts from 1, so index 1000 is its last place; P1001 to P1003 are the 3 left out.
    EXPECT_EQ(album::FFNAMS[1000], std::string_view("P1000.JPG"));
    EXPECT_EQ(album::extra_names, 3);
    EXPECT_EQ(con.SHOWN,
              "WARNING -- 3 more file names in caption file beyond 1000 are not reconciled\r\n");
}

} // namespace
