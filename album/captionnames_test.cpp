/*
 * Runs the caption name pass over small caption texts and compares the names it stores with the
 * expected list. Each CaptionCase holds one text, which caption_run turns into a finished run for
 * the parameterised test to check. A separate test overfills the name table and checks the count
 * of names left out and the warning on the console.
 */
#include "album/captionnames.h"

#include "tests/albumrun.h"
#include "tests/captionfile.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

using Names = std::vector<std::string>;

struct CaptionCase {
    const char *name;
    std::string text;
    Names expected;
};

// GoogleTest finds this overload through the argument's namespace and shows a failing case by its
// name instead of its raw bytes.
void PrintTo(const CaptionCase &c, std::ostream *os) {
    *os << c.name;
}

class CaptionNames : public ::testing::TestWithParam<CaptionCase> {
  protected:
    ScratchDir dir;
};

TEST_P(CaptionNames, StoresTheNameOfEveryEntry) {
    const CaptionRun run = caption_run(GetParam().text);
    EXPECT_EQ(run.names, GetParam().expected);
    EXPECT_FALSE(host::is_open(run.state->IFL));
}

// IMG004.JPG is missing from the expected names because no empty line stands before it, which
// makes it caption text of IMG003.JPG. The two blanks before img002.jpg must be stripped first, or
// the name cut at the first blank would be empty.
const std::string entries_with_captions = "Summer trip\r\n"
                                          "\r\n"
                                          "IMG001.JPG Harbour at dawn\r\n"
                                          "seen from the north pier\r\n"
                                          "\r\n"
                                          "  img002.jpg Fishing boats\r\n"
                                          "\r\n"
                                          "\r\n"
                                          "IMG003.JPG Market\r\n"
                                          "IMG004.JPG Church\r\n";

// In TabLineIsText the tab line after A.JPG continues that caption, while the one after an empty
// line starts an entry and is stored as the name; C.JPG then is its caption. In
// OnlyAToZAreUpperCased the byte E9 stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Files, CaptionNames,
    ::testing::Values(
        CaptionCase{"OnlyTheFirstLineOfAnEntryNamesAnImage",
                    entries_with_captions,
                    {"IMG001.JPG", "IMG002.JPG", "IMG003.JPG"}},
        CaptionCase{"Empty", "", {}}, CaptionCase{"TitleOnly", "A.JPG looks like a name\r\n", {}},
        CaptionCase{
            "FirstLineAfterTitleIsAName", "T\nA.JPG a\nB.JPG b\n\nC.JPG c\n", {"A.JPG", "C.JPG"}},
        CaptionCase{"BlanksOnlyLineIsBlank", "T\n\nA.JPG a\n   \nB.JPG b\n", {"A.JPG", "B.JPG"}},
        CaptionCase{"TabLineIsText", "T\n\nA.JPG a\n\t\nB.JPG b\n\n\t\nC.JPG c\n", {"A.JPG", "\t"}},
        CaptionCase{"ManyBlankLinesAreOneSeparator",
                    "T\n\n\n\nA.JPG a\n\n\n\n\nB.JPG b",
                    {"A.JPG", "B.JPG"}},
        CaptionCase{"NameAloneIsTheWholeLine",
                    "T\n\nIMG001.JPG\n\nimg002.jpg cap\n",
                    {"IMG001.JPG", "IMG002.JPG"}},
        CaptionCase{"LongNameIsKeptWhole",
                    "T\n\nIMG_20240101_123456.jpeg x\n",
                    {"IMG_20240101_123456.JPEG"}},
        CaptionCase{"TabIsNoSeparator", "T\n\nA.JPG\tcaption here\n", {"A.JPG\tCAPTION"}},
        CaptionCase{"OnlyAToZAreUpperCased", "T\n\n\xe9t\xe9-1_a.jpg x\n", {"\xe9T\xe9-1_A.JPG"}},
        CaptionCase{"DuplicatesAreStoredTwice", "T\n\nA.JPG 1\n\nA.JPG 2\n", {"A.JPG", "A.JPG"}},
        CaptionCase{"SingleCharacterName", "T\n\nx\n", {"X"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CaptionNamesBeyondTheTable, StoresTheFirst1000AndSaysHowManyWereLeftOut) {
    ScratchDir dir;
    const std::string text = CaptionFile("Big")
                                 .entries(1, 1003,
                                          [](int i) {
                                              return Entry{"P" + std::to_string(i) + ".JPG", "x"};
                                          })
                                 .text();
    const CaptionRun run = caption_run(text, "big");
    // ASSERT, not EXPECT: it leaves the test on a wrong size, so back() is not called on an empty
    // vector.
    ASSERT_EQ(run.names.size(), 1000u);
    EXPECT_EQ(run.names.back(), "P1000.JPG");
    EXPECT_EQ(run.state->extra_names, 3);
    EXPECT_EQ(run.shown,
              "WARNING -- 3 more file names in caption file beyond 1000 are not reconciled\r\n");
}

} // namespace
