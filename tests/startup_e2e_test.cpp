// The start-up dialogue of the real program under a pseudo-terminal.
#include "tests/fakes.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

const std::string GUARD = "Missing.txt EXISTS -- Overwrite ([cr]=N) ";

bool SAMEMODE(const termios &a, const termios &b) {
    return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
           a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

class StartupE2E : public ::testing::Test {
  protected:
    SCRATCHDIR DIR;
};

TEST_F(StartupE2E, WithoutArgumentShowsUsageAndTakesTheTypedRoot) {
    PUTFILE("album.txt", "Title only\r\n");
    PTYRUN run(DIR.PATH(), {});
    ASSERT_TRUE(run.WAITFOR("Root for file name ="));
    run.TYPE("albx\x7fum\r");
    EXPECT_EQ(run.FINISH(), 0);
    const std::string expected =
        BANNER + "This program was written by " + std::string(build::author) + "\r\n     " +
        std::string(build::postal_address) + "\r\n       " + std::string(build::email) +
        "\r\n"
        "\r\n"
        "Usage:\r\n"
        "     snapleaf myfile\r\n"
        "creates HTML version of photo lists from file myfile.txt\r\n"
        "  to the file myfile.htm\r\n"
        "This version puts a maximum of 10 images in each HTML file\r\n"
        "with a \"NEXT\" button on the HTML page.\r\n"
        "\r\n"
        "Root for file name =albx\b \bum\r\n"
        "File : album.txt OPEN FOR INPUT\r\n";
    EXPECT_EQ(run.SHOWN().substr(0, expected.size()), expected);
    EXPECT_TRUE(EXISTS("album.htm"));
}

TEST_F(StartupE2E, ArgumentSkipsUsageAndIsStrippedOfBlanks) {
    PUTFILE("my trip.txt", "Title\r\n");
    PTYRUN run(DIR.PATH(), {"  my trip  ", "ignored"});
    EXPECT_EQ(run.FINISH(), 0);
    const std::string expected = BANNER + "File : my trip.txt OPEN FOR INPUT\r\n";
    EXPECT_EQ(run.SHOWN().substr(0, expected.size()), expected);
    EXPECT_TRUE(EXISTS("my trip.htm"));
}

struct GUARDCASE {
    const char *NAME;
    const char *KEYS;
    bool STOPS;
};

void PrintTo(const GUARDCASE &c, std::ostream *os) {
    *os << c.NAME;
}

class GuardE2E : public ::testing::TestWithParam<GUARDCASE> {
  protected:
    SCRATCHDIR DIR;
};

TEST_P(GuardE2E, AnswersTheOverwriteQuestion) {
    const GUARDCASE c = GetParam();
    PUTFILE("missing.txt", "old report\r\n");
    PUTFILE("trip.txt", "Trip\r\n\r\nGONE.JPG not here\r\n");
    PTYRUN run(DIR.PATH(), {"trip"});
    ASSERT_TRUE(run.WAITFOR(GUARD));
    run.TYPE(c.KEYS);
    if (c.STOPS) {
        EXPECT_EQ(run.FINISH(), 0);
        EXPECT_EQ(run.SHOWN(), BANNER + GUARD + "\aStopping -- do not want to overwrite file\r\n");
        EXPECT_EQ(GETFILE("missing.txt"), "old report\r\n");
        EXPECT_FALSE(EXISTS("trip.htm"));
        return;
    }
    // The run goes on; the pause's line input must not see any byte of the key's sequence.
    ASSERT_TRUE(run.WAITFOR("Hit [Enter] to continue"));
    run.TYPE("\r");
    EXPECT_EQ(run.FINISH(), 0);
    const std::string &shown = run.SHOWN();
    const std::string start = BANNER + GUARD + "File : trip.txt OPEN FOR INPUT\r\n";
    EXPECT_EQ(shown.substr(0, start.size()), start);
    EXPECT_NE(shown.find("Hit [Enter] to continue\r\ntrip.htm "), std::string::npos) << shown;
    EXPECT_EQ(GETFILE("missing.txt").find("old report"), std::string::npos);
    EXPECT_NE(GETFILE("missing.txt").find("GONE.JPG Not found"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GuardE2E,
    ::testing::Values(GUARDCASE{"UpperN", "N", true}, GUARDCASE{"LowerN", "n", true},
                      GUARDCASE{"Enter", "\r", true}, GUARDCASE{"LowerY", "y", false},
                      GUARDCASE{"Digit", "7", false}, GUARDCASE{"CursorUp", "\x1b[A", false},
                      GUARDCASE{"F1", "\x1bOP", false}, GUARDCASE{"F5", "\x1b[15~", false},
                      GUARDCASE{"Esc", "\x1b", false}),
    [](const auto &info) { return std::string(info.param.NAME); });

TEST_F(StartupE2E, TheTerminalServesEvenWhenTheStandardStreamsAreRedirected) {
    PUTFILE("album.txt", "Title\r\n");
    PTYRUN run(DIR.PATH(), {}, [] {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
    });
    ASSERT_TRUE(run.WAITFOR("Root for file name ="));
    run.TYPE("album\r");
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_TRUE(run.WAITFOR("album\r\nFile : album.txt OPEN FOR INPUT\r\n"));
    EXPECT_TRUE(EXISTS("album.htm"));
}

TEST_F(StartupE2E, MissingCaptionFileLeavesEmptyReportAndEndsTheLine) {
    PTYRUN run(DIR.PATH(), {"nothere"});
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_EQ(run.SHOWN(), BANNER + "\aERROR -- file does not exist\r\n");
    EXPECT_TRUE(EXISTS("missing.txt"));
    EXPECT_EQ(GETFILE("missing.txt"), "");
}

TEST_F(StartupE2E, ReadOnlyCaptionFileCountsAsMissing) {
    PUTFILE("trip.txt", "Trip\r\n");
    ::chmod("trip.txt", 0444);
    PTYRUN run(DIR.PATH(), {"trip"});
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_EQ(run.SHOWN(), BANNER + "\aERROR -- file does not exist\r\n");
}

TEST_F(StartupE2E, ReadOnlyReportIsAnIoErrorWithoutQuestion) {
    PUTFILE("trip.txt", "Trip\r\n");
    PUTFILE("missing.txt", "kept\r\n");
    ::chmod("missing.txt", 0444);
    PTYRUN run(DIR.PATH(), {"trip"});
    EXPECT_EQ(run.FINISH(), 5);
    EXPECT_TRUE(std::regex_match(run.SHOWN().substr(BANNER.size()), std::regex(IOERRORLINE(5))))
        << run.SHOWN();
    EXPECT_EQ(GETFILE("missing.txt"), "kept\r\n");
}

TEST_F(StartupE2E, RootNamingTheReportIsRefusedAndTheFileKept) {
    PUTFILE("missing.txt", "Captions\r\n\r\nA.JPG a\r\n");
    PTYRUN run(DIR.PATH(), {"missing"});
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_EQ(run.SHOWN(), BANNER + "\aERROR -- missing.txt is the report file -- choose another "
                                    "root name\r\n");
    EXPECT_EQ(GETFILE("missing.txt"), "Captions\r\n\r\nA.JPG a\r\n");
}

TEST_F(StartupE2E, CtrlCAtTheGuardRestoresTheTerminalAndChangesNothing) {
    PUTFILE("missing.txt", "old\r\n");
    PUTFILE("trip.txt", "Trip\r\n");
    PTYRUN run(DIR.PATH(), {"trip"});
    ASSERT_TRUE(run.WAITFOR(GUARD));
    EXPECT_FALSE(SAMEMODE(run.MODE(), run.BEFORE())); // the program holds the terminal
    run.TYPE("\x03");
    EXPECT_EQ(run.FINISH(), 128 + SIGINT);
    EXPECT_TRUE(SAMEMODE(run.MODE(), run.BEFORE()));
    EXPECT_EQ(GETFILE("missing.txt"), "old\r\n");
    EXPECT_FALSE(EXISTS("trip.htm"));
}

} // namespace
