// Whole runs of the real program in a folder of images under a pseudo-terminal.
#include "host/base/doscodes.h"
#include "tests/captionfile.h"
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/missingreport.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// Three digits with leading zeros, so 7 gives IMG007.JPG. The longest name used here, IMG999.JPG,
// takes 11 bytes with its terminating zero and fits the buffer.
std::string numbered(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "IMG%03d.JPG", i);
    return name;
}

// GoogleTest builds a new fixture object for each test, so no test sees another's pages or report.
// The tests write files by relative name but start the program in dir.path(), so both must mean
// the same folder.
class RunE2E : public ::testing::Test {
  protected:
    ScratchDir dir;
};

// Every image has a caption and every caption an image, so both "not found" totals are 0 and the
// run has nothing to ask.
TEST_F(RunE2E, AllMatchedGoesOnWithoutPauseAndLeavesNoReport) {
    CaptionFile captions("Summer trip");
    for (int i = 1; i <= 12; ++i) {
        put_file(numbered(i), "jpeg");
        captions.entry({numbered(i), "picture"});
    }
    put_file("trip.txt", captions.text());
    PtyRun run(dir.path(), {"trip"});
    // Nothing is typed before this. Had the program stopped at a prompt, finish would give up
    // after its timeout and return -1 instead of 0.
    EXPECT_EQ(run.finish(), 0);
    // Compares the whole screen output, not a part of it, so an extra prompt or message fails the
    // test too. The list names two pages; the closing page, trip3.htm, is written but not listed.
    EXPECT_EQ(run.shown(), banner + "File : trip.txt OPEN FOR INPUT\r\n"
                                    "12 JPG files\r\n0 GIF files\r\n0 BMP files\r\n"
                                    "12 Image files in directory\r\n"
                                    "   Total of 0 files not found\r\n"
                                    "12 File names in caption file\r\n"
                                    "   Total of 0 files not found\r\n"
                                    "\r\n"
                                    "Total of 0 unreconciled filenames\r\n"
                                    "trip.htm trip2.htm \r\n");
    EXPECT_FALSE(exists("missing.txt"));
    EXPECT_TRUE(exists("trip2.htm"));
    EXPECT_THAT(get_file("trip3.htm"), HasSubstr("<H2>last file</H2>"));
    EXPECT_FALSE(exists("trip4.htm"));
}

// Two images lack a caption (IMG003.GIF, SCAN1.BMP) and one caption lacks an image (IMG004.JPG),
// which makes 2 + 1 = 3 unreconciled names. img002.jpg still finds IMG002.JPG, as case does not
// count in matching.
TEST_F(RunE2E, UnmatchedNamesPauseTheRunAndKeepTheReport) {
    for (const char *f : {"IMG001.JPG", "IMG002.JPG", "IMG003.GIF", "SCAN1.BMP"})
        put_file(f, "x");
    put_file("trip.txt", "T\r\n\r\nIMG001.JPG a\r\n\r\nimg002.jpg b\r\n\r\nIMG004.JPG c\r\n");
    PtyRun run(dir.path(), {"trip"});
    ASSERT_TRUE(run.wait_for("Hit [Enter] to continue"));
    // This check must come between the prompt and the typing: while the program waits for input,
    // the absence of trip.htm proves that no page is begun before the answer.
    EXPECT_FALSE(exists("trip.htm")); // the album waits for the answer
    // The text before Enter shows that the prompt accepts a line with other characters in it.
    run.type("whatever\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_THAT(
        run.shown(),
        HasSubstr("2 JPG files\r\n1 GIF files\r\n1 BMP files\r\n4 Image files in directory\r\n"
                  "   Total of 2 files not found\r\n3 File names in caption file\r\n"
                  "   Total of 1 files not found\r\n\r\nTotal of 3 unreconciled filenames\r\n"
                  "Hit [Enter] to continue"));
    // The whole report must equal the fixture, so a change to its layout or wording needs the
    // fixture changed as well.
    EXPECT_EQ(get_file("missing.txt"), get_file(SNAPLEAF_SOURCE_DIR "/tests/fixtures/missing.txt"));
    // The page names the file as it is spelt on disk, the caption as it was typed.
    EXPECT_THAT(get_file("trip.htm"), HasSubstr("IMG002.JPG\"><BR>img002.jpg b"));
}

TEST_F(RunE2E, NoImagesSaysSoAndStillWritesTheAlbum) {
    put_file("trip.txt", "T\r\n\r\nA.JPG a\r\n");
    PtyRun run(dir.path(), {"trip"});
    // The awaited text runs across three lines, so it also fixes the place of the message: after
    // the last count by type and before the directory total.
    ASSERT_TRUE(run.wait_for(
        "0 BMP files\r\nNo files found -- Try again\r\n0 Image files in directory\r\n"));
    // The search goes on from the previous match, so the prompt has to follow the totals. It
    // appears because the one caption, A.JPG, has no image.
    ASSERT_TRUE(run.wait_for("Hit [Enter] to continue"));
    run.type("\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_TRUE(exists("trip.htm"));
    EXPECT_THAT(get_file("missing.txt"), HasSubstr("A.JPG Not found"));
}

// Three names count as JPG: photo.Jpg, .hidden.jpg and the folder OLD.JPG. With X.BMP that makes 4
// images, while pic.png is left out. Both spellings of photo.jpg match the same file, so of the 5
// captions 3 fail: pic.png, although such a file exists, and ghost.gif twice, as a repeated
// caption is counted each time.
TEST_F(RunE2E, EveryEntryWithAnImageExtensionCountsAndNoOther) {
    put_file("photo.Jpg", "x");
    put_file(".hidden.jpg", "x");
    ::mkdir("OLD.JPG", 0755);
    put_file("pic.png", "x");
    put_file("X.BMP", "x");
    put_file("trip.txt", "T\r\n\r\nphoto.jpg a\r\n\r\nPHOTO.JPG again\r\n\r\npic.png b\r\n\r\n"
                         "ghost.gif c\r\n\r\nghost.gif d\r\n");
    PtyRun run(dir.path(), {"trip"});
    ASSERT_TRUE(run.wait_for("Hit [Enter] to continue"));
    run.type("\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_THAT(
        run.shown(),
        HasSubstr("3 JPG files\r\n0 GIF files\r\n1 BMP files\r\n4 Image files in directory\r\n"
                  "   Total of 3 files not found\r\n5 File names in caption file\r\n"
                  "   Total of 3 files not found\r\n"));
    // The report gives names in capitals however they are spelt on disk or in the captions, and
    // keeps the repeated GHOST.GIF as two entries.
    EXPECT_EQ(get_file("missing.txt"), missing_report({".HIDDEN.JPG", "OLD.JPG", "X.BMP"},
                                                      {"PIC.PNG", "GHOST.GIF", "GHOST.GIF"}));
}

// The largest count these tests see accepted; one more image ends the run, as the next test shows.
// Empty files will do, since images are counted by name.
TEST_F(RunE2E, NineHundredNinetyNineImagesAreListed) {
    for (int i = 1; i <= 999; ++i)
        put_file(numbered(i), "");
    // A title without entries leaves all 999 images unmatched, hence the pause further down.
    put_file("trip.txt", "T\r\n");
    PtyRun run(dir.path(), {"trip"});
    ASSERT_TRUE(run.wait_for(
        "999 JPG files\r\n0 GIF files\r\n0 BMP files\r\n999 Image files in directory\r\n"));
    ASSERT_TRUE(run.wait_for("Hit [Enter] to continue"));
    run.type("\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_TRUE(exists("trip2.htm"));
}

// 998 JPG and 2 GIF files make exactly 1000, which is already too many. The limit is reached among
// the GIF files, so the screen shows the JPG count but no GIF count.
TEST_F(RunE2E, AThousandImagesEndOnTheOverflowScreen) {
    for (int i = 1; i <= 998; ++i)
        put_file(numbered(i), "");
    put_file("A.GIF", "");
    put_file("B.GIF", "");
    put_file("trip.txt", "T\r\n");
    PtyRun run(dir.path(), {"trip"});
    ASSERT_TRUE(run.wait_for("Hit [Enter] to quit"));
    run.type("\r");
    EXPECT_EQ(run.finish(), 0);
    // The escape sequences put the cursor at row 23, column 1 and clear that line; \a rings the
    // bell. The run still exits with 0, leaving a report but no album.
    EXPECT_EQ(run.shown(), banner + "File : trip.txt OPEN FOR INPUT\r\n998 JPG files\r\n"
                                    "\x1b[23;1H\x1b[K\aMore than 1000 files in directory\r\n"
                                    "Please rearrange your disk storage and try again\r\n"
                                    "Hit [Enter] to quit\r\n");
    EXPECT_TRUE(exists("missing.txt"));
    EXPECT_FALSE(exists("trip.htm"));
}

// One way for the second page to fail. make is a plain function pointer, so its lambdas cannot
// capture anything and must use relative names.
struct PageFault {
    const char *name = "";
    void (*make)() = nullptr; // puts what is in trip2.htm's way
    int status = 0;           // the exit status: the error number
    const char *reason = "";  // what standard error says of trip2.htm
};

// GoogleTest finds this through the parameter's namespace and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const PageFault &c, std::ostream *os) {
    *os << c.name;
}

class PageFaultE2E : public ::testing::TestWithParam<PageFault> {
  protected:
    ScratchDir dir;
};

// Fifteen matched captions need more than one page, since twelve already fill two, so trip.htm is
// finished before trip2.htm fails. With nothing unmatched there is no pause, and finish needs no
// typing.
TEST_P(PageFaultE2E, EndsWithTheErrorReportAndKeepsWhatIsDone) {
    CaptionFile captions("T");
    for (int i = 1; i <= 15; ++i) {
        put_file(numbered(i), "");
        captions.entry({numbered(i), "x"});
    }
    put_file("trip.txt", captions.text());
    // Runs after the images and captions are in place and before the program starts, so the
    // obstacle is there when the page is due.
    GetParam().make();
    PtyRun run(dir.path(), {"trip"});
    EXPECT_EQ(run.finish(), GetParam().status);
    // The pattern lets either trip.htm or trip2.htm be the last name listed before the error. The
    // closing $ demands that nothing follows the error report.
    EXPECT_THAT(run.shown(),
                ContainsRegex("trip2?\\.htm \r\n" +
                              io_error_report(GetParam().status,
                                              "trip2.htm: " + std::string(GetParam().reason)) +
                              "$"));
    // The report is still there although all names matched, whereas a completed run with all names
    // matched leaves none.
    EXPECT_TRUE(exists("missing.txt"));
    EXPECT_THAT(get_file("trip.htm"), EndsWith("</HTML>\r\n"));
    EXPECT_FALSE(exists("trip3.htm"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PageFaultE2E,
    ::testing::Values(PageFault{.name = "PageNameIsAFolder",
                                .make = [] { ::mkdir("trip2.htm", 0755); },
                                .status = host::dos::access_denied,
                                .reason = "Is a directory"},
                      PageFault{.name = "PageIsReadOnly",
                                .make =
                                    [] {
                                        put_file("trip2.htm", "old");
                                        ::chmod("trip2.htm", 0444);
                                    },
                                .status = host::dos::access_denied,
                                .reason = "Permission denied"},
                      PageFault{.name = "PageOnAFullDisk",
                                .make = [] { device_node("/dev/full", "trip2.htm"); },
                                .status = host::dos::write_fault,
                                .reason = "No space left on device"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
