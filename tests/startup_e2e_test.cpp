// The start-up dialogue of the real program under a pseudo-terminal.
#include "host/base/doscodes.h"
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

namespace dos = host::dos;

const std::string guard = "Missing.txt EXISTS -- Overwrite ([cr]=N) ";

bool same_mode(const termios &a, const termios &b) {
    return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
           a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

class StartupE2E : public ::testing::Test {
  protected:
    ScratchDir dir;
};

TEST_F(StartupE2E, WithoutArgumentShowsUsageAndTakesTheTypedRoot) {
    put_file("album.txt", "Title only\r\n");
    PtyRun run(dir.path(), {});
    ASSERT_TRUE(run.wait_for("Root for file name ="));
    run.type("albx\x7fum\r");
    EXPECT_EQ(run.finish(), 0);
    const std::string expected =
        banner + "This program was written by " + std::string(build::author) + "\r\n     " +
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
    EXPECT_THAT(run.shown(), StartsWith(expected));
    EXPECT_TRUE(exists("album.htm"));
}

TEST_F(StartupE2E, ArgumentSkipsUsageAndIsStrippedOfBlanks) {
    put_file("my trip.txt", "Title\r\n");
    PtyRun run(dir.path(), {"  my trip  ", "ignored"});
    EXPECT_EQ(run.finish(), 0);
    EXPECT_THAT(run.shown(), StartsWith(banner + "File : my trip.txt OPEN FOR INPUT\r\n"));
    EXPECT_TRUE(exists("my trip.htm"));
}

struct GuardCase {
    const char *name;
    const char *keys;
    bool stops;
};

void PrintTo(const GuardCase &c, std::ostream *os) {
    *os << c.name;
}

class GuardE2E : public ::testing::TestWithParam<GuardCase> {
  protected:
    ScratchDir dir;
};

TEST_P(GuardE2E, AnswersTheOverwriteQuestion) {
    const GuardCase c = GetParam();
    put_file("missing.txt", "old report\r\n");
    put_file("trip.txt", "Trip\r\n\r\nGONE.JPG not here\r\n");
    PtyRun run(dir.path(), {"trip"});
    ASSERT_TRUE(run.wait_for(guard));
    run.type(c.keys);
    if (c.stops) {
        EXPECT_EQ(run.finish(), 0);
        EXPECT_EQ(run.shown(), banner + guard + "\aStopping -- do not want to overwrite file\r\n");
        EXPECT_EQ(get_file("missing.txt"), "old report\r\n");
        EXPECT_FALSE(exists("trip.htm"));
        return;
    }
    // The run goes on; the pause's line input must not see any byte of the key's sequence.
    ASSERT_TRUE(run.wait_for("Hit [Enter] to continue"));
    run.type("\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_THAT(run.shown(), StartsWith(banner + guard + "File : trip.txt OPEN FOR INPUT\r\n"));
    EXPECT_THAT(run.shown(), HasSubstr("Hit [Enter] to continue\r\ntrip.htm "));
    EXPECT_THAT(get_file("missing.txt"), Not(HasSubstr("old report")));
    EXPECT_THAT(get_file("missing.txt"), HasSubstr("GONE.JPG Not found"));
}

INSTANTIATE_TEST_SUITE_P(Keys, GuardE2E,
                         ::testing::Values(GuardCase{"UpperNStops", "N", true},
                                           GuardCase{"LowerNStops", "n", true},
                                           GuardCase{"EnterStops", "\r", true},
                                           GuardCase{"LowerYGoesOn", "y", false},
                                           GuardCase{"DigitGoesOn", "7", false},
                                           GuardCase{"CursorUpGoesOn", "\x1b[A", false},
                                           GuardCase{"F1GoesOn", "\x1bOP", false},
                                           GuardCase{"F5GoesOn", "\x1b[15~", false},
                                           GuardCase{"EscGoesOn", "\x1b", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartupE2E, TheTerminalServesEvenWhenTheStandardStreamsAreRedirected) {
    put_file("album.txt", "Title\r\n");
    PtyRun run(dir.path(), {}, [] {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
    });
    ASSERT_TRUE(run.wait_for("Root for file name ="));
    run.type("album\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_TRUE(run.wait_for("album\r\nFile : album.txt OPEN FOR INPUT\r\n"));
    EXPECT_TRUE(exists("album.htm"));
}

// The console keeps the design's line; standard error, once the terminal is the shell's
// again, names the file looked for and why it is not there, or the root that was meant.
struct MissingRow {
    const char *name;
    std::function<void()> setup; // what stands in the folder
    std::string root;
    std::string said; // the line on standard error, as the terminal shows it
};

class MissingCaptionsE2E : public ::testing::TestWithParam<MissingRow> {
  protected:
    ScratchDir dir;
};

TEST_P(MissingCaptionsE2E, LeavesEmptyReportEndsTheLineAndSaysWhatWasLookedFor) {
    const MissingRow &row = GetParam();
    if (row.setup) row.setup();
    PtyRun run(dir.path(), {row.root});
    EXPECT_EQ(run.finish(), 0);
    EXPECT_EQ(run.shown(), banner + "\aERROR -- file does not exist\r\n" + row.said);
    EXPECT_TRUE(exists("missing.txt"));
    EXPECT_EQ(get_file("missing.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, MissingCaptionsE2E,
    ::testing::Values(MissingRow{.name = "NoSuchFile",
                                 .setup = {},
                                 .root = "trp",
                                 .said = "snapleaf: trp.txt: No such file or directory\r\n"},
                      MissingRow{.name = "RootGivenWithItsEnding",
                                 .setup = [] { put_file("trip.txt", "Trip\n"); },
                                 .root = "trip.txt",
                                 .said = "snapleaf: give the root without .txt: snapleaf trip\r\n"},
                      MissingRow{
                          .name = "RootWithFolderGivenWithItsEnding",
                          .setup = {},
                          .root = "pics/tr\x1bip.txt",
                          .said = "snapleaf: give the root without .txt: snapleaf pics/tr?ip\r\n"},
                      MissingRow{.name = "AFolder",
                                 .setup = [] { ::mkdir("trip.txt", 0755); },
                                 .root = "trip",
                                 .said = "snapleaf: trip.txt: Is a directory\r\n"},
                      MissingRow{.name = "AFolderPartThatIsAFile",
                                 .setup = [] { put_file("pics", ""); },
                                 .root = "pics/trip",
                                 .said = "snapleaf: pics/trip.txt: Not a directory\r\n"},
                      MissingRow{.name = "ControlBytesShownAsQuestionMarks",
                                 .setup = {},
                                 .root = "a\x01"
                                         "b\x7f",
                                 .said = "snapleaf: a?b?.txt: No such file or directory\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// Captions protected against writing are read like any others.
TEST_F(StartupE2E, ReadOnlyCaptionFileIsRead) {
    put_file("trip.txt", "Trip\r\n");
    ::chmod("trip.txt", 0444);
    PtyRun run(dir.path(), {"trip"});
    EXPECT_EQ(run.finish(), 0);
    EXPECT_TRUE(run.wait_for(banner + "File : trip.txt OPEN FOR INPUT\r\n")) << run.shown();
    EXPECT_TRUE(exists("trip.htm"));
}

// A caption file the user may not read is there all the same: its open fails, and says why.
TEST_F(StartupE2E, UnreadableCaptionFileIsAnIoErrorThatNamesIt) {
    put_file("trip.txt", "Trip\r\n");
    ::chmod("trip.txt", 0);
    ::chmod(dir.path().c_str(), 0777);
    PtyRun run(dir.path(), {"trip"}, become_nobody);
    EXPECT_EQ(run.finish(), dos::access_denied);
    EXPECT_THAT(run.shown(),
                MatchesRegex(literal(banner) +
                             io_error_report(dos::access_denied, "trip.txt: Permission denied")));
    EXPECT_EQ(get_file("missing.txt"), "");
}

// A read-only report is still a report to keep: the question comes, and an overwrite is
// refused by the system.
TEST_F(StartupE2E, ReadOnlyReportIsAskedForAndCannotBeOverwritten) {
    put_file("trip.txt", "Trip\r\n");
    put_file("missing.txt", "kept\r\n");
    ::chmod("missing.txt", 0444);
    PtyRun run(dir.path(), {"trip"});
    ASSERT_TRUE(run.wait_for(guard));
    run.type("y");
    EXPECT_EQ(run.finish(), dos::access_denied);
    EXPECT_THAT(run.shown(), MatchesRegex(literal(banner + guard) + "\r\n" +
                                          io_error_report(dos::access_denied,
                                                          "missing.txt: Permission denied")));
    EXPECT_EQ(get_file("missing.txt"), "kept\r\n");
}

// What the program saw of the report before the question may be stale after it: a report
// made read-only while the question waits is not replaced.
TEST_F(StartupE2E, AReportMadeReadOnlyDuringTheQuestionIsNotReplaced) {
    put_file("trip.txt", "Trip\r\n");
    put_file("missing.txt", "kept\r\n");
    PtyRun run(dir.path(), {"trip"});
    ASSERT_TRUE(run.wait_for(guard));
    ASSERT_EQ(::chmod("missing.txt", 0444), 0);
    run.type("y");
    EXPECT_EQ(run.finish(), dos::access_denied) << run.shown();
    EXPECT_EQ(get_file("missing.txt"), "kept\r\n");
}

// The empty report a stop at a missing caption file leaves holds nothing to lose: the next
// run replaces it without asking.
TEST_F(StartupE2E, EmptyOldReportIsReplacedWithoutTheQuestion) {
    put_file("missing.txt", "");
    put_file("trip.txt", "Trip\r\n\r\nGONE.JPG not here\r\n");
    PtyRun run(dir.path(), {"trip"});
    ASSERT_TRUE(run.wait_for("Hit [Enter] to continue"));
    run.type("\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_THAT(run.shown(), StartsWith(banner + "File : trip.txt OPEN FOR INPUT\r\n"));
    EXPECT_THAT(get_file("missing.txt"), HasSubstr("GONE.JPG Not found"));
}

TEST_F(StartupE2E, RootNamingTheReportIsRefusedAndTheFileKept) {
    put_file("missing.txt", "Captions\r\n\r\nA.JPG a\r\n");
    PtyRun run(dir.path(), {"missing"});
    EXPECT_EQ(run.finish(), 0);
    EXPECT_EQ(run.shown(), banner + "\aERROR -- missing.txt is the report file -- choose another "
                                    "root name\r\n");
    EXPECT_EQ(get_file("missing.txt"), "Captions\r\n\r\nA.JPG a\r\n");
}

TEST_F(StartupE2E, CtrlCAtTheGuardRestoresTheTerminalAndChangesNothing) {
    put_file("missing.txt", "old\r\n");
    put_file("trip.txt", "Trip\r\n");
    PtyRun run(dir.path(), {"trip"});
    ASSERT_TRUE(run.wait_for(guard));
    EXPECT_FALSE(same_mode(run.mode(), run.mode_before())); // the program holds the terminal
    run.type("\x03");
    EXPECT_EQ(run.finish(), 128 + SIGINT);
    EXPECT_TRUE(same_mode(run.mode(), run.mode_before()));
    EXPECT_EQ(get_file("missing.txt"), "old\r\n");
    EXPECT_FALSE(exists("trip.htm"));
}

} // namespace
