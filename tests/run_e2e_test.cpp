// Whole runs of the real program in a folder of images under a pseudo-terminal.
#include "tests/fakes.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

std::string NUMBERED(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "IMG%03d.JPG", i);
    return name;
}

class RunE2E : public ::testing::Test {
  protected:
    SCRATCHDIR DIR;
};

TEST_F(RunE2E, AllMatchedGoesOnWithoutPauseAndLeavesNoReport) {
    std::string captions = "Summer trip\r\n\r\n";
    for (int i = 1; i <= 12; ++i) {
        PUTFILE(NUMBERED(i), "jpeg");
        captions += NUMBERED(i) + " picture\r\n\r\n";
    }
    PUTFILE("trip.txt", captions);
    PTYRUN run(DIR.PATH(), {"trip"});
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_EQ(run.SHOWN(), BANNER + "File : trip.txt OPEN FOR INPUT\r\n"
                                    "12 JPG files\r\n0 GIF files\r\n0 BMP files\r\n"
                                    "12 Image files in directory\r\n"
                                    "   Total of 0 files not found\r\n"
                                    "12 File names in caption file\r\n"
                                    "   Total of 0 files not found\r\n"
                                    "\r\n"
                                    "Total of 0 unreconciled filenames\r\n"
                                    "trip.htm trip2.htm \r\n");
    EXPECT_FALSE(EXISTS("missing.txt"));
    EXPECT_TRUE(EXISTS("trip2.htm"));
    EXPECT_NE(GETFILE("trip3.htm").find("<H2>last file</H2>"), std::string::npos);
    EXPECT_FALSE(EXISTS("trip4.htm"));
}

TEST_F(RunE2E, UnmatchedNamesPauseTheRunAndKeepTheReport) {
    for (const char *f : {"IMG001.JPG", "IMG002.JPG", "IMG003.GIF", "SCAN1.BMP"})
        PUTFILE(f, "x");
    PUTFILE("trip.txt", "T\r\n\r\nIMG001.JPG a\r\n\r\nimg002.jpg b\r\n\r\nIMG004.JPG c\r\n");
    PTYRUN run(DIR.PATH(), {"trip"});
    ASSERT_TRUE(run.WAITFOR("Hit [Enter] to continue"));
    EXPECT_FALSE(EXISTS("trip.htm")); // the album waits for the answer
    run.TYPE("whatever\r");
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_NE(run.SHOWN().find(
                  "2 JPG files\r\n1 GIF files\r\n1 BMP files\r\n4 Image files in directory\r\n"
                  "   Total of 2 files not found\r\n3 File names in caption file\r\n"
                  "   Total of 1 files not found\r\n\r\nTotal of 3 unreconciled filenames\r\n"
                  "Hit [Enter] to continue"),
              std::string::npos)
        << run.SHOWN();
    EXPECT_EQ(GETFILE("missing.txt"), GETFILE(SNAPLEAF_SOURCE_DIR "/tests/fixtures/missing.txt"));
    // The page names the file as it is spelt on disk, the caption as it was typed.
    EXPECT_NE(GETFILE("trip.htm").find("IMG002.JPG\"><BR>img002.jpg b"), std::string::npos);
}

TEST_F(RunE2E, NoImagesSaysSoAndStillWritesTheAlbum) {
    PUTFILE("trip.txt", "T\r\n\r\nA.JPG a\r\n");
    PTYRUN run(DIR.PATH(), {"trip"});
    ASSERT_TRUE(run.WAITFOR(
        "0 BMP files\r\nNo files found -- Try again\r\n0 Image files in directory\r\n"));
    ASSERT_TRUE(run.WAITFOR("Hit [Enter] to continue"));
    run.TYPE("\r");
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_TRUE(EXISTS("trip.htm"));
    EXPECT_NE(GETFILE("missing.txt").find("A.JPG Not found"), std::string::npos);
}

TEST_F(RunE2E, EveryEntryWithAnImageExtensionCountsAndNoOther) {
    PUTFILE("photo.Jpg", "x");
    PUTFILE(".hidden.jpg", "x");
    ::mkdir("OLD.JPG", 0755);
    PUTFILE("pic.png", "x");
    PUTFILE("X.BMP", "x");
    PUTFILE("trip.txt", "T\r\n\r\nphoto.jpg a\r\n\r\nPHOTO.JPG again\r\n\r\npic.png b\r\n\r\n"
                        "ghost.gif c\r\n\r\nghost.gif d\r\n");
    PTYRUN run(DIR.PATH(), {"trip"});
    ASSERT_TRUE(run.WAITFOR("Hit [Enter] to continue"));
    run.TYPE("\r");
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_NE(run.SHOWN().find(
                  "3 JPG files\r\n0 GIF files\r\n1 BMP files\r\n4 Image files in directory\r\n"
                  "   Total of 3 files not found\r\n5 File names in caption file\r\n"
                  "   Total of 3 files not found\r\n"),
              std::string::npos)
        << run.SHOWN();
    EXPECT_EQ(GETFILE("missing.txt"),
              "Image files in directory but not in caption file:\r\n"
              ".HIDDEN.JPG Not found\r\nOLD.JPG Not found\r\nX.BMP Not found\r\n"
              "   Total of 3 files not found\r\n\r\n"
              "File names in caption file but not in directory:\r\n"
              "PIC.PNG Not found\r\nGHOST.GIF Not found\r\nGHOST.GIF Not found\r\n"
              "   Total of 3 files not found\r\n\r\n");
}

TEST_F(RunE2E, NineHundredNinetyNineImagesAreListed) {
    for (int i = 1; i <= 999; ++i)
        PUTFILE(NUMBERED(i), "");
    PUTFILE("trip.txt", "T\r\n");
    PTYRUN run(DIR.PATH(), {"trip"});
    ASSERT_TRUE(run.WAITFOR(
        "999 JPG files\r\n0 GIF files\r\n0 BMP files\r\n999 Image files in directory\r\n"));
    ASSERT_TRUE(run.WAITFOR("Hit [Enter] to continue"));
    run.TYPE("\r");
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_TRUE(EXISTS("trip2.htm"));
}

TEST_F(RunE2E, AThousandImagesEndOnTheOverflowScreen) {
    for (int i = 1; i <= 998; ++i)
        PUTFILE(NUMBERED(i), "");
    PUTFILE("A.GIF", "");
    PUTFILE("B.GIF", "");
    PUTFILE("trip.txt", "T\r\n");
    PTYRUN run(DIR.PATH(), {"trip"});
    ASSERT_TRUE(run.WAITFOR("Hit [Enter] to quit"));
    run.TYPE("\r");
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_EQ(run.SHOWN(), BANNER + "File : trip.txt OPEN FOR INPUT\r\n998 JPG files\r\n"
                                    "\x1b[23;1H\x1b[K\aMore than 1000 files in directory\r\n"
                                    "Please rearrange your disk storage and try again\r\n"
                                    "Hit [Enter] to quit\r\n");
    EXPECT_TRUE(EXISTS("missing.txt"));
    EXPECT_FALSE(EXISTS("trip.htm"));
}

struct PAGEFAULT {
    const char *NAME;
    void (*MAKE)();
    int STATUS;
};

void PrintTo(const PAGEFAULT &c, std::ostream *os) {
    *os << c.NAME;
}

class PageFaultE2E : public ::testing::TestWithParam<PAGEFAULT> {
  protected:
    SCRATCHDIR DIR;
};

TEST_P(PageFaultE2E, EndsWithTheErrorReportAndKeepsWhatIsDone) {
    std::string captions = "T\r\n\r\n";
    for (int i = 1; i <= 15; ++i) {
        PUTFILE(NUMBERED(i), "");
        captions += NUMBERED(i) + " x\r\n\r\n";
    }
    PUTFILE("trip.txt", captions);
    GetParam().MAKE();
    PTYRUN run(DIR.PATH(), {"trip"});
    EXPECT_EQ(run.FINISH(), GetParam().STATUS);
    const std::regex report("[\\s\\S]*trip2?\\.htm \r\n" + IOERRORLINE(GetParam().STATUS));
    EXPECT_TRUE(std::regex_match(run.SHOWN(), report)) << run.SHOWN();
    EXPECT_TRUE(EXISTS("missing.txt"));
    const std::string first = GETFILE("trip.htm");
    EXPECT_EQ(first.substr(first.size() - 9), "</HTML>\r\n");
    EXPECT_FALSE(EXISTS("trip3.htm"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PageFaultE2E,
    ::testing::Values(PAGEFAULT{"PageNameIsAFolder", [] { ::mkdir("trip2.htm", 0755); }, 5},
                      PAGEFAULT{"PageIsReadOnly",
                                [] {
                                    PUTFILE("trip2.htm", "old");
                                    ::chmod("trip2.htm", 0444);
                                },
                                5},
                      PAGEFAULT{"PageOnAFullDisk", [] { ::symlink("/dev/full", "trip2.htm"); },
                                101}),
    [](const auto &info) { return std::string(info.param.NAME); });

} // namespace
