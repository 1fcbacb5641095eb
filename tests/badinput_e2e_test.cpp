// Bad input and faults: each row sets up a folder, runs the real program, types ahead what a
// person would answer, and says what must be true afterwards.
#include "tests/fakes.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

enum class HOW {
    TERMINAL, // under a pseudo-terminal, the keys typed ahead
    NOTTY,    // no terminal at all, standard input holding the keys
    CLOSED,   // no terminal, standard input closed
};

struct ROW {
    const char *NAME;
    std::function<void()> SETUP;
    std::vector<std::string> ARGS;
    std::string KEYS;
    int STATUS;
    std::function<void(const std::string &shown)> AFTER;
    HOW MODE = HOW::TERMINAL;
    std::function<void()> PREPARE = {}; // in the child before the program starts
    mode_t DIRMODE = 0;                 // the folder's mode for the run, 0 to leave it
    bool UNSANITIZED = false;           // needs a program without sanitizer runtimes
};

#ifdef __SANITIZE_ADDRESS__
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

// A literal with NUL bytes in it, whole.
template <std::size_t N> std::string BYTES(const char (&s)[N]) {
    return std::string(s, N - 1);
}

bool HAS(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

bool IOERROR(const std::string &shown, int n) {
    return std::regex_search(shown, std::regex(IOERRORLINE(n) + "$"));
}

std::string PAGES(int entries) {
    std::string s = "Title\r\n\r\n";
    for (int i = 1; i <= entries; ++i)
        s += "P" + std::to_string(i) + ".JPG caption\r\n\r\n";
    return s;
}

const std::string LONGNAME(100000, 'n');

std::vector<ROW> ROWS() {
    const std::string enter(8, '\r'); // answers every pause that may come
    return {
        // Caption files.
        {"EmptyCaptionFileGivesAnEmptyAlbum",
         [] { PUTFILE("trip.txt", ""); },
         {"trip"},
         "",
         0,
         [](const std::string &) {
             EXPECT_TRUE(HAS(GETFILE("trip.htm"), "<H2></H2>\r\n<BR><BR>"));
             EXPECT_TRUE(HAS(GETFILE("trip2.htm"), "<H2>last file</H2>"));
             EXPECT_FALSE(EXISTS("missing.txt"));
         }},
        {"TitleOnlyGivesAnEmptyPage",
         [] { PUTFILE("trip.txt", "Only a title"); },
         {"trip"},
         "",
         0,
         [](const std::string &) { EXPECT_TRUE(HAS(GETFILE("trip.htm"), "<UL>\r\n</UL>")); }},
        {"BinaryBytesAndNulPassThrough",
         [] { PUTFILE("trip.txt", BYTES("T\n\n\x01\x02\xfe\0b.jpg \0cap\n")); },
         {"trip"},
         enter,
         0,
         [](const std::string &) {
             EXPECT_TRUE(HAS(GETFILE("trip.htm"),
                             BYTES("%01%02%FE%00b.jpg\"><BR>\x01\x02\xfe\0b.jpg \0cap\r\n")));
             EXPECT_TRUE(HAS(GETFILE("missing.txt"), BYTES("\x01\x02\xfe\0B.JPG Not found\r\n")));
         }},
        {"HighBytesPassThrough",
         [] { PUTFILE("trip.txt", "T\n\n\xe9t\xe9.jpg caf\xe9 \xff\n"); },
         {"trip"},
         enter,
         0,
         [](const std::string &) {
             EXPECT_TRUE(
                 HAS(GETFILE("trip.htm"), "%E9t%E9.jpg\"><BR>\xe9t\xe9.jpg caf\xe9 \xff\r\n"));
             EXPECT_TRUE(HAS(GETFILE("missing.txt"), "\xe9T\xe9.JPG Not found"));
         }},
        {"LongLinesAreCutAt255",
         [] {
             PUTFILE("trip.txt", "T\n\n" + std::string(255, 'a') + "\n\n" + std::string(256, 'b') +
                                     "\n\n" + LONGNAME + " cap\n\nlast.jpg x\n");
         },
         {"trip"},
         enter,
         0,
         [](const std::string &) {
             const std::string page = GETFILE("trip.htm");
             EXPECT_TRUE(HAS(page, "\r\n" + std::string(255, 'a') + "\"><BR>" +
                                       std::string(255, 'a') + "\r\n"));
             EXPECT_TRUE(HAS(page, "\r\n" + std::string(255, 'b') + "\"><BR>" +
                                       std::string(255, 'b') + "\r\n"));
             EXPECT_TRUE(HAS(page, "\r\n" + std::string(255, 'n') + "\"><BR>" +
                                       std::string(255, 'n') + "\r\n"));
             EXPECT_FALSE(HAS(page, std::string(256, 'n')));
             EXPECT_TRUE(HAS(page, "last.jpg\"><BR>last.jpg x"));
         }},
        {"CrOnlyIsOneLine",
         [] { PUTFILE("trip.txt", "T\rA.JPG a\r\rB.JPG b\r"); },
         {"trip"},
         "",
         0,
         [](const std::string &) {
             EXPECT_TRUE(HAS(GETFILE("trip.htm"), "<H2>T\rA.JPG a\r\rB.JPG b\r</H2>"));
             EXPECT_TRUE(HAS(GETFILE("trip.htm"), "<UL>\r\n</UL>"));
         }},
        {"MixedLineEndsAllEndLines",
         [] { PUTFILE("trip.txt", "T\r\n\nA.JPG a\r\nmore\n\r\nB.JPG\n"); },
         {"trip"},
         enter,
         0,
         [](const std::string &) {
             EXPECT_TRUE(
                 HAS(GETFILE("trip.htm"), "A.JPG\"><BR>A.JPG a\r\nmore\r\n<BR><BR></LI>\r\n"));
             EXPECT_TRUE(HAS(GETFILE("missing.txt"), "A.JPG Not found\r\nB.JPG Not found\r\n"));
         }},
        {"CtrlZAtALineStartEndsTheCaptions",
         [] {
             PUTFILE("trip.txt", "T\n\nA.JPG a\x1aZ\n\n\x1a"
                                 "B.JPG b\n");
         },
         {"trip"},
         enter,
         0,
         [](const std::string &) {
             EXPECT_TRUE(HAS(GETFILE("trip.htm"), "A.JPG a\x1aZ\r\n"));
             EXPECT_FALSE(HAS(GETFILE("trip.htm"), "B.JPG"));
         }},
        {"HundredThousandEntriesAllGetPages",
         [] { PUTFILE("trip.txt", PAGES(100000)); },
         {"trip"},
         enter,
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(HAS(shown,
                             "WARNING -- 99000 more file names in caption file beyond 1000 are not "
                             "reconciled\r\n0 Image files"));
             EXPECT_TRUE(HAS(GETFILE("trip10000.htm"), "P100000.JPG"));
             EXPECT_TRUE(HAS(GETFILE("trip10001.htm"), "<H2>last file</H2>"));
             EXPECT_TRUE(HAS(shown, "trip9999.htm trip10000.htm "));
         }},
        {"SingleCharacterLineIsAName",
         [] { PUTFILE("trip.txt", "T\n\nx\n"); },
         {"trip"},
         enter,
         0,
         [](const std::string &) { EXPECT_TRUE(HAS(GETFILE("trip.htm"), "\r\nx\"><BR>x\r\n")); }},
        // Root names.
        {"RootOfOneCharacterNamesThePages",
         [] { PUTFILE("a.txt", "T\n"); },
         {"a"},
         "",
         0,
         [](const std::string &) { EXPECT_TRUE(EXISTS("a.htm") && EXISTS("a2.htm")); }},
        {"RootOfTwelveIsKeptWhole",
         [] { PUTFILE("abcdefghijkl.txt", "T\n"); },
         {"abcdefghijkl"},
         "",
         0,
         [](const std::string &) { EXPECT_TRUE(EXISTS("abcdefghijkl2.htm")); }},
        {"RootOfThirteenIsCutForPages",
         [] { PUTFILE("abcdefghijklm.txt", "T\n"); },
         {"abcdefghijklm"},
         "",
         0,
         [](const std::string &) {
             EXPECT_TRUE(EXISTS("abcdefghijkl.htm") && EXISTS("abcdefghijkl2.htm"));
         }},
        {"RootOf255FindsNoFile",
         [] {},
         {std::string(255, 'r')},
         "",
         0,
         [](const std::string &shown) {
             EXPECT_EQ(shown, BANNER + "\aERROR -- file does not exist\r\n");
             EXPECT_TRUE(EXISTS("missing.txt"));
             EXPECT_EQ(GETFILE("missing.txt"), "");
         }},
        {"RootLongerThan255FindsNoFile",
         [] {},
         {std::string(300, 'r')},
         "",
         0,
         [](const std::string &shown) {
             EXPECT_EQ(shown, BANNER + "\aERROR -- file does not exist\r\n");
         }},
        {"AbsentFolderPartFindsNoFile",
         [] {},
         {"nodir/trip"},
         "",
         0,
         [](const std::string &shown) {
             EXPECT_EQ(shown, BANNER + "\aERROR -- file does not exist\r\n");
             EXPECT_TRUE(EXISTS("missing.txt"));
         }},
        {"OddNamesAreListedAndReported",
         [] {
             for (const char *f : {"my photo.jpg", "tab\there.jpg", "\xe9t\xe9.jpg", "bell\a.gif"})
                 PUTFILE(f, "");
             PUTFILE("trip.txt", "T\n");
         },
         {"trip"},
         enter,
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(HAS(shown, "3 JPG files\r\n1 GIF files\r\n"));
             EXPECT_EQ(GETFILE("missing.txt"),
                       "Image files in directory but not in caption file:\r\n"
                       "BELL\a.GIF Not found\r\nMY PHOTO.JPG Not found\r\n"
                       "TAB\tHERE.JPG Not found\r\n\xe9T\xe9.JPG Not found\r\n"
                       "   Total of 4 files not found\r\n\r\n"
                       "File names in caption file but not in directory:\r\n"
                       "   Total of 0 files not found\r\n\r\n");
         }},
        {"DanglingLinkIsNoImage",
         [] {
             ::symlink("gone.jpg", "x.jpg");
             PUTFILE("trip.txt", "T\n\nx.jpg the lost one\n");
         },
         {"trip"},
         enter,
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(HAS(shown, "0 JPG files"));
             EXPECT_TRUE(HAS(GETFILE("missing.txt"), "X.JPG Not found"));
         }},
        // Faults.
        {"FullDiskForTheReportIsAnIoErrorBeforeThePause",
         [] {
             ::symlink("/dev/full", "missing.txt");
             PUTFILE("trip.txt", "T\n\nA.JPG a\n");
         },
         {"trip"},
         "y" + enter,
         101,
         [](const std::string &shown) {
             EXPECT_TRUE(IOERROR(shown, 101)) << shown;
             EXPECT_FALSE(HAS(shown, "Hit [Enter]"));
             EXPECT_FALSE(EXISTS("trip.htm"));
         }},
        {"FullDiskForAPageIsAnIoError",
         [] {
             ::symlink("/dev/full", "trip.htm");
             PUTFILE("trip.txt", "T\n");
         },
         {"trip"},
         "",
         101,
         [](const std::string &shown) {
             EXPECT_TRUE(IOERROR(shown, 101)) << shown;
             EXPECT_TRUE(EXISTS("missing.txt"));
         }},
        {"ReadOnlyFolderIsAnIoError",
         [] { PUTFILE("trip.txt", "T\n"); },
         {"trip"},
         "",
         5,
         [](const std::string &shown) {
             EXPECT_TRUE(IOERROR(shown, 5)) << shown;
             EXPECT_FALSE(EXISTS("missing.txt"));
             EXPECT_EQ(GETFILE("trip.txt"), "T\n");
         },
         HOW::TERMINAL,
         BECOMENOBODY,
         0555},
        {"FolderInThePagesPlaceIsAnIoError",
         [] {
             ::mkdir("trip.htm", 0755);
             PUTFILE("trip.txt", "T\n");
         },
         {"trip"},
         "",
         5,
         [](const std::string &shown) {
             EXPECT_TRUE(IOERROR(shown, 5)) << shown;
             EXPECT_TRUE(EXISTS("missing.txt"));
         }},
        {"TooManyOpenFilesIsAnIoError",
         [] { PUTFILE("trip.txt", "T\n"); },
         {"trip"},
         enter,
         4,
         [](const std::string &shown) {
             EXPECT_TRUE(IOERROR(shown, 4)) << shown;
             EXPECT_TRUE(EXISTS("missing.txt"));
         },
         HOW::TERMINAL,
         [] {
             // Only what the program opens counts: the terminal, the report, the captions.
             ::close_range(3, ~0U, 0);
             const rlimit few{6, 6};
             ::setrlimit(RLIMIT_NOFILE, &few);
         },
         0,
         true},
        // No terminal at all, as from cron.
        {"NoTerminalPauseTakesEnter",
         [] { PUTFILE("trip.txt", "T\n\nA.JPG a\n"); },
         {"trip"},
         "",
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(HAS(shown, "Hit [Enter] to continue\r\ntrip.htm "));
             EXPECT_TRUE(EXISTS("trip2.htm"));
             EXPECT_TRUE(HAS(GETFILE("missing.txt"), "A.JPG Not found"));
         },
         HOW::CLOSED},
        {"NoTerminalGuardTakesNo",
         [] {
             PUTFILE("trip.txt", "T\n");
             PUTFILE("missing.txt", "old");
         },
         {"trip"},
         "",
         0,
         [](const std::string &shown) {
             EXPECT_EQ(shown,
                       BANNER +
                           "Missing.txt EXISTS -- Overwrite ([cr]=N) \aStopping -- do not want to "
                           "overwrite file\r\n");
             EXPECT_EQ(GETFILE("missing.txt"), "old");
         },
         HOW::CLOSED},
        {"NoTerminalGuardTakesALineEndAsEnter",
         [] {
             PUTFILE("trip.txt", "T\n");
             PUTFILE("missing.txt", "old");
         },
         {"trip"},
         "\n",
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(HAS(shown, "\aStopping -- do not want to overwrite file\r\n"));
             EXPECT_EQ(GETFILE("missing.txt"), "old");
         },
         HOW::NOTTY},
        {"NoTerminalPromptTakesAnEmptyRoot",
         [] {},
         {},
         "",
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(HAS(shown, "Root for file name =\r\n\aERROR -- file does not exist"));
         },
         HOW::CLOSED},
        {"NoTerminalAnswersFromInput",
         [] { PUTFILE("trip.txt", "T\n"); },
         {},
         "trip\n",
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(HAS(shown, "Root for file name =trip\r\nFile : trip.txt OPEN FOR INPUT"));
             EXPECT_TRUE(EXISTS("trip.htm"));
         },
         HOW::NOTTY},
    };
}

void PrintTo(const ROW &row, std::ostream *os) {
    *os << row.NAME;
}

class BadInputE2E : public ::testing::TestWithParam<ROW> {
  protected:
    SCRATCHDIR DIR;
};

TEST_P(BadInputE2E, EndsAsItShould) {
    const ROW &row = GetParam();
    if (row.UNSANITIZED && SANITIZED)
        GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
    row.SETUP();
    if (row.DIRMODE != 0) ::chmod(DIR.PATH().c_str(), row.DIRMODE);
    std::string shown;
    int status = -1;
    if (row.MODE == HOW::TERMINAL) {
        PTYRUN run(DIR.PATH(), row.ARGS, row.PREPARE);
        run.TYPE(row.KEYS);
        status = run.FINISH(60000);
        shown = run.SHOWN();
    } else {
        const PLAINRUN run = RUNPLAIN(DIR.PATH(), row.ARGS, row.KEYS, row.MODE == HOW::CLOSED);
        status = run.STATUS;
        shown = run.OUT;
    }
    EXPECT_EQ(status, row.STATUS) << shown.substr(0, 2000);
    row.AFTER(shown);
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputE2E, ::testing::ValuesIn(ROWS()),
                         [](const auto &info) { return std::string(info.param.NAME); });

// Signals under a prompt or a wait: the program ends at once, the terminal is as it was.
struct SIGNALROW {
    const char *NAME;
    std::vector<std::string> ARGS;
    const char *WAITFOR; // the prompt or wait at which the signal comes
    const char *KEYS;    // typed first, to get there
    int SIGNAL;          // sent as a signal, or 0 to type Ctrl-C
    int IMAGES = 0;      // image files put in the folder: 1000 overflow the listing
};

void PrintTo(const SIGNALROW &row, std::ostream *os) {
    *os << row.NAME;
}

class SignalE2E : public ::testing::TestWithParam<SIGNALROW> {
  protected:
    SCRATCHDIR DIR;
};

TEST_P(SignalE2E, EndsAtOnceAndRestoresTheTerminal) {
    const SIGNALROW &row = GetParam();
    PUTFILE("trip.txt", "T\n\nA.JPG a\n");
    PUTFILE("missing.txt", "old");
    for (int i = 1; i <= row.IMAGES; ++i)
        PUTFILE("F" + std::to_string(i) + ".JPG", "");
    PTYRUN run(DIR.PATH(), row.ARGS);
    run.TYPE(row.KEYS);
    ASSERT_TRUE(run.WAITFOR(row.WAITFOR)) << run.SHOWN();
    if (row.SIGNAL == 0)
        run.TYPE("\x03");
    else
        run.SIGNAL(row.SIGNAL);
    const int sig = row.SIGNAL == 0 ? SIGINT : row.SIGNAL;
    EXPECT_EQ(run.FINISH(), 128 + sig);
    const termios now = run.MODE();
    EXPECT_EQ(now.c_lflag, run.BEFORE().c_lflag);
    EXPECT_EQ(now.c_iflag, run.BEFORE().c_iflag);
    EXPECT_EQ(now.c_oflag, run.BEFORE().c_oflag);
    EXPECT_TRUE(EXISTS("missing.txt"));
    EXPECT_FALSE(EXISTS("trip.htm"));
    EXPECT_EQ(GETFILE("trip.txt"), "T\n\nA.JPG a\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SignalE2E,
    ::testing::Values(
        SIGNALROW{"CtrlCAtTheRootPrompt", {}, "Root for file name =", "", 0},
        SIGNALROW{"CtrlCAtTheGuard", {"trip"}, "([cr]=N) ", "", 0},
        SIGNALROW{"CtrlCAtThePause", {"trip"}, "Hit [Enter] to continue", "y", 0},
        SIGNALROW{"CtrlCAtTheOverflowWait", {"trip"}, "Hit [Enter] to quit", "y", 0, 1000},
        SIGNALROW{"HangUpAtTheRootPrompt", {}, "Root for file name =", "", SIGHUP},
        SIGNALROW{"TerminateAtThePause", {"trip"}, "Hit [Enter] to continue", "y", SIGTERM}),
    [](const auto &info) { return std::string(info.param.NAME); });

} // namespace
