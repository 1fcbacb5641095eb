// Bad input and faults: each row sets up a folder, runs the real program, types ahead what a
// person would answer, and says what must be true afterwards.
#include "tests/captionfile.h"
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

enum class How {
    terminal, // under a pseudo-terminal, the keys typed ahead
    no_tty,   // no terminal at all, standard input holding the keys
    closed,   // no terminal, standard input closed
};

struct Row {
    const char *name;
    std::function<void()> setup;
    std::vector<std::string> args;
    std::string keys;
    int status;
    std::function<void(const std::string &shown)> after;
    How how = How::terminal;
    std::function<void()> prepare = {}; // in the child before the program starts
    mode_t dir_mode = 0;                // the folder's mode for the run, 0 to leave it
    bool unsanitized = false;           // needs a program without sanitizer runtimes
};

#ifdef __SANITIZE_ADDRESS__
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// A literal with NUL bytes in it, whole.
template <std::size_t N> std::string bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

bool has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

bool ends_with_io_error(const std::string &shown, int n, const std::string &cause) {
    return std::regex_search(shown, std::regex(io_error_report(n, cause) + "$"));
}

const std::string long_name(100000, 'n');

std::vector<Row> rows() {
    const std::string enter(8, '\r'); // answers every pause that may come
    return {
        // Caption files.
        {"EmptyCaptionFileGivesAnEmptyAlbum",
         [] { put_file("trip.txt", ""); },
         {"trip"},
         "",
         0,
         [](const std::string &) {
             EXPECT_TRUE(has(get_file("trip.htm"), "<H2></H2>\r\n<BR><BR>"));
             EXPECT_TRUE(has(get_file("trip2.htm"), "<H2>last file</H2>"));
             EXPECT_FALSE(exists("missing.txt"));
         }},
        {"TitleOnlyGivesAnEmptyPage",
         [] { put_file("trip.txt", "Only a title"); },
         {"trip"},
         "",
         0,
         [](const std::string &) { EXPECT_TRUE(has(get_file("trip.htm"), "<UL>\r\n</UL>")); }},
        {"BinaryBytesAndNulPassThrough",
         [] { put_file("trip.txt", bytes("T\n\n\x01\x02\xfe\0b.jpg \0cap\n")); },
         {"trip"},
         enter,
         0,
         [](const std::string &) {
             EXPECT_TRUE(has(get_file("trip.htm"),
                             bytes("%01%02%FE%00b.jpg\"><BR>\x01\x02\xfe\0b.jpg \0cap\r\n")));
             EXPECT_TRUE(has(get_file("missing.txt"), "??\xfe?B.JPG Not found\r\n"));
         }},
        {"HighBytesPassThrough",
         [] { put_file("trip.txt", "T\n\n\xe9t\xe9.jpg caf\xe9 \xff\n"); },
         {"trip"},
         enter,
         0,
         [](const std::string &) {
             EXPECT_TRUE(
                 has(get_file("trip.htm"), "%E9t%E9.jpg\"><BR>\xe9t\xe9.jpg caf\xe9 \xff\r\n"));
             EXPECT_TRUE(has(get_file("missing.txt"), "\xe9T\xe9.JPG Not found"));
         }},
        {"LongLinesAreCutAt255",
         [] {
             put_file("trip.txt", "T\n\n" + std::string(255, 'a') + "\n\n" + std::string(256, 'b') +
                                      "\n\n" + long_name + " cap\n\nlast.jpg x\n");
         },
         {"trip"},
         enter,
         0,
         [](const std::string &) {
             const std::string page = get_file("trip.htm");
             EXPECT_TRUE(has(page, "\r\n" + std::string(255, 'a') + "\"><BR>" +
                                       std::string(255, 'a') + "\r\n"));
             EXPECT_TRUE(has(page, "\r\n" + std::string(255, 'b') + "\"><BR>" +
                                       std::string(255, 'b') + "\r\n"));
             EXPECT_TRUE(has(page, "\r\n" + std::string(255, 'n') + "\"><BR>" +
                                       std::string(255, 'n') + "\r\n"));
             EXPECT_FALSE(has(page, std::string(256, 'n')));
             EXPECT_TRUE(has(page, "last.jpg\"><BR>last.jpg x"));
         }},
        {"CrOnlyIsOneLine",
         [] { put_file("trip.txt", "T\rA.JPG a\r\rB.JPG b\r"); },
         {"trip"},
         "",
         0,
         [](const std::string &) {
             EXPECT_TRUE(has(get_file("trip.htm"), "<H2>T\rA.JPG a\r\rB.JPG b\r</H2>"));
             EXPECT_TRUE(has(get_file("trip.htm"), "<UL>\r\n</UL>"));
         }},
        {"MixedLineEndsAllEndLines",
         [] { put_file("trip.txt", "T\r\n\nA.JPG a\r\nmore\n\r\nB.JPG\n"); },
         {"trip"},
         enter,
         0,
         [](const std::string &) {
             EXPECT_TRUE(
                 has(get_file("trip.htm"), "A.JPG\"><BR>A.JPG a\r\nmore\r\n<BR><BR></LI>\r\n"));
             EXPECT_TRUE(has(get_file("missing.txt"), "A.JPG Not found\r\nB.JPG Not found\r\n"));
         }},
        {"CtrlZAtALineStartEndsTheCaptions",
         [] {
             put_file("trip.txt", "T\n\nA.JPG a\x1aZ\n\n\x1a"
                                  "B.JPG b\n");
         },
         {"trip"},
         enter,
         0,
         [](const std::string &) {
             EXPECT_TRUE(has(get_file("trip.htm"), "A.JPG a\x1aZ\r\n"));
             EXPECT_FALSE(has(get_file("trip.htm"), "B.JPG"));
         }},
        // A Ctrl-Z as the very first byte ends the file before its title: an empty album.
        {"CtrlZAsTheFirstByteEndsTheFileBeforeTheTitle",
         [] {
             put_file("trip.txt", "\x1aTrip\n\nA.JPG a\n");
             put_file("A.JPG", "");
         },
         {"trip"},
         enter,
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "0 File names in caption file")) << shown;
             EXPECT_TRUE(has(get_file("trip.htm"), "<H2></H2>\r\n"));
             EXPECT_FALSE(has(get_file("trip.htm"), "A.JPG"));
             EXPECT_TRUE(has(get_file("missing.txt"), "A.JPG Not found"));
         }},
        {"HundredThousandEntriesAllGetPages",
         [] {
             put_file("trip.txt",
                      CaptionFile("Title")
                          .entries(1, 100000,
                                   [](int i) {
                                       return Entry{"P" + std::to_string(i) + ".JPG", "caption"};
                                   })
                          .text());
         },
         {"trip"},
         enter,
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown,
                             "WARNING -- 99000 more file names in caption file beyond 1000 are not "
                             "reconciled\r\n0 Image files"));
             EXPECT_TRUE(has(get_file("trip10000.htm"), "P100000.JPG"));
             EXPECT_TRUE(has(get_file("trip10001.htm"), "<H2>last file</H2>"));
             EXPECT_TRUE(has(shown, "trip9999.htm trip10000.htm "));
         }},
        {"SingleCharacterLineIsAName",
         [] { put_file("trip.txt", "T\n\nx\n"); },
         {"trip"},
         enter,
         0,
         [](const std::string &) { EXPECT_TRUE(has(get_file("trip.htm"), "\r\nx\"><BR>x\r\n")); }},
        // Root names.
        {"RootOfOneCharacterNamesThePages",
         [] { put_file("a.txt", "T\n"); },
         {"a"},
         "",
         0,
         [](const std::string &) { EXPECT_TRUE(exists("a.htm") && exists("a2.htm")); }},
        {"RootOfTwelveIsKeptWhole",
         [] { put_file("abcdefghijkl.txt", "T\n"); },
         {"abcdefghijkl"},
         "",
         0,
         [](const std::string &) { EXPECT_TRUE(exists("abcdefghijkl2.htm")); }},
        {"RootOfThirteenIsCutForPages",
         [] { put_file("abcdefghijklm.txt", "T\n"); },
         {"abcdefghijklm"},
         "",
         0,
         [](const std::string &) {
             EXPECT_TRUE(exists("abcdefghijkl.htm") && exists("abcdefghijkl2.htm"));
         }},
        // The caption file's name is the whole root and ".txt", however long.
        {"RootOf251NamesTheLongestFile",
         [] { put_file(std::string(251, 'r') + ".txt", "T\n"); },
         {std::string(251, 'r')},
         "",
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "File : " + std::string(251, 'r') + ".txt OPEN FOR INPUT\r\n"));
             EXPECT_TRUE(exists(std::string(12, 'r') + ".htm"));
         }},
        {"LongRootWithAFolderPartIsReadWhole",
         [] {
             ::mkdir("sub", 0755);
             put_file("sub/" + std::string(251, 'r') + ".txt", "T\n");
         },
         {"sub/" + std::string(251, 'r')},
         "",
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "File : sub/" + std::string(251, 'r') + ".txt OPEN FOR INPUT"));
             EXPECT_TRUE(exists(std::string(12, 'r') + "2.htm"));
         }},
        {"RootTooLongForTheSystemIsTheErrorOfItsOpen",
         [] {},
         {std::string(252, 'r')},
         "",
         3,
         [](const std::string &shown) {
             EXPECT_TRUE(std::regex_match(
                 shown,
                 std::regex(literal(banner) + io_error_report(3, std::string(252, 'r') +
                                                                     ".txt: File name too long"))))
                 << shown;
             EXPECT_EQ(get_file("missing.txt"), "");
         }},
        {"AbsentFolderPartFindsNoFile",
         [] {},
         {"nodir/trip"},
         "",
         0,
         [](const std::string &shown) {
             EXPECT_EQ(shown, banner + "\aERROR -- file does not exist\r\n");
             EXPECT_TRUE(exists("missing.txt"));
         }},
        {"OddNamesAreListedAndReported",
         [] {
             for (const char *f : {"my photo.jpg", "tab\there.jpg", "\xe9t\xe9.jpg", "bell\a.gif"})
                 put_file(f, "");
             put_file("trip.txt", "T\n");
         },
         {"trip"},
         enter,
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "3 JPG files\r\n1 GIF files\r\n"));
             EXPECT_EQ(get_file("missing.txt"),
                       "Image files in directory but not in caption file:\r\n"
                       "BELL?.GIF Not found\r\nMY PHOTO.JPG Not found\r\n"
                       "TAB?HERE.JPG Not found\r\n\xe9T\xe9.JPG Not found\r\n"
                       "   Total of 4 files not found\r\n\r\n"
                       "File names in caption file but not in directory:\r\n"
                       "   Total of 0 files not found\r\n\r\n");
         }},
        {"DanglingLinkIsNoImage",
         [] {
             ::symlink("gone.jpg", "x.jpg");
             put_file("trip.txt", "T\n\nx.jpg the lost one\n");
         },
         {"trip"},
         enter,
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "0 JPG files"));
             EXPECT_TRUE(has(get_file("missing.txt"), "X.JPG Not found"));
         }},
        // Faults.
        {"FullDiskForTheReportIsAnIoErrorBeforeThePause",
         [] {
             ::symlink("/dev/full", "missing.txt");
             put_file("trip.txt", "T\n\nA.JPG a\n");
         },
         {"trip"},
         "y" + enter,
         101,
         [](const std::string &shown) {
             EXPECT_TRUE(ends_with_io_error(shown, 101, "missing.txt: No space left on device"))
                 << shown;
             EXPECT_FALSE(has(shown, "Hit [Enter]"));
             EXPECT_FALSE(exists("trip.htm"));
         }},
        {"FullDiskForAPageIsAnIoError",
         [] {
             ::symlink("/dev/full", "trip.htm");
             put_file("trip.txt", "T\n");
         },
         {"trip"},
         "",
         101,
         [](const std::string &shown) {
             EXPECT_TRUE(ends_with_io_error(shown, 101, "trip.htm: No space left on device"))
                 << shown;
             EXPECT_TRUE(exists("missing.txt"));
         }},
        {"ReadOnlyFolderIsAnIoError",
         [] { put_file("trip.txt", "T\n"); },
         {"trip"},
         "",
         5,
         [](const std::string &shown) {
             EXPECT_TRUE(ends_with_io_error(shown, 5, "missing.txt: Permission denied")) << shown;
             EXPECT_FALSE(exists("missing.txt"));
             EXPECT_EQ(get_file("trip.txt"), "T\n");
         },
         How::terminal,
         become_nobody,
         0555},
        {"FolderInThePagesPlaceIsAnIoError",
         [] {
             ::mkdir("trip.htm", 0755);
             put_file("trip.txt", "T\n");
         },
         {"trip"},
         "",
         5,
         [](const std::string &shown) {
             EXPECT_TRUE(ends_with_io_error(shown, 5, "trip.htm: Is a directory")) << shown;
             EXPECT_TRUE(exists("missing.txt"));
         }},
        {"TooManyOpenFilesIsAnIoError",
         [] { put_file("trip.txt", "T\n"); },
         {"trip"},
         enter,
         4,
         [](const std::string &shown) {
             EXPECT_TRUE(ends_with_io_error(shown, 4, "trip.htm: Too many open files")) << shown;
             EXPECT_TRUE(exists("missing.txt"));
         },
         How::terminal,
         [] {
             // Only what the program opens counts: the terminal, the report, the captions.
             ::close_range(3, ~0U, 0);
             const rlimit few{6, 6};
             ::setrlimit(RLIMIT_NOFILE, &few);
         },
         0,
         true},
        // No descriptor left for the caption file: that is no missing file.
        {"TooManyOpenFilesForTheCaptionsIsAnIoError",
         [] { put_file("trip.txt", "T\n"); },
         {"trip"},
         "",
         4,
         [](const std::string &shown) {
             EXPECT_TRUE(ends_with_io_error(shown, 4, "trip.txt: Too many open files")) << shown;
             EXPECT_EQ(get_file("missing.txt"), "");
         },
         How::terminal,
         [] {
             ::close_range(3, ~0U, 0);
             const rlimit few{5, 5};
             ::setrlimit(RLIMIT_NOFILE, &few);
         },
         0,
         true},
        // No terminal at all, as from cron.
        {"NoTerminalPauseTakesEnter",
         [] { put_file("trip.txt", "T\n\nA.JPG a\n"); },
         {"trip"},
         "",
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "Hit [Enter] to continue\r\ntrip.htm "));
             EXPECT_TRUE(exists("trip2.htm"));
             EXPECT_TRUE(has(get_file("missing.txt"), "A.JPG Not found"));
         },
         How::closed},
        {"NoTerminalGuardTakesNo",
         [] {
             put_file("trip.txt", "T\n");
             put_file("missing.txt", "old");
         },
         {"trip"},
         "",
         0,
         [](const std::string &shown) {
             EXPECT_EQ(shown,
                       banner +
                           "Missing.txt EXISTS -- Overwrite ([cr]=N) \aStopping -- do not want to "
                           "overwrite file\r\n");
             EXPECT_EQ(get_file("missing.txt"), "old");
         },
         How::closed},
        {"NoTerminalGuardTakesALineEndAsEnter",
         [] {
             put_file("trip.txt", "T\n");
             put_file("missing.txt", "old");
         },
         {"trip"},
         "\n",
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "\aStopping -- do not want to overwrite file\r\n"));
             EXPECT_EQ(get_file("missing.txt"), "old");
         },
         How::no_tty},
        {"NoTerminalPromptTakesAnEmptyRoot",
         [] {},
         {},
         "",
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "Root for file name =\r\n\aERROR -- file does not exist"));
         },
         How::closed},
        {"NoTerminalAnswersFromInput",
         [] { put_file("trip.txt", "T\n"); },
         {},
         "trip\n",
         0,
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "Root for file name =trip\r\nFile : trip.txt OPEN FOR INPUT"));
             EXPECT_TRUE(exists("trip.htm"));
         },
         How::no_tty},
    };
}

void PrintTo(const Row &row, std::ostream *os) {
    *os << row.name;
}

class BadInputE2E : public ::testing::TestWithParam<Row> {
  protected:
    ScratchDir dir;
};

TEST_P(BadInputE2E, EndsAsItShould) {
    const Row &row = GetParam();
    if (row.unsanitized && sanitized)
        GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
    row.setup();
    if (row.dir_mode != 0) ::chmod(dir.path().c_str(), row.dir_mode);
    std::string shown;
    int status = -1;
    if (row.how == How::terminal) {
        PtyRun run(dir.path(), row.args, row.prepare);
        run.type(row.keys);
        status = run.finish(60000);
        shown = run.shown();
    } else {
        const PlainRun run = run_plain(dir.path(), row.args, row.keys, row.how == How::closed);
        status = run.status;
        shown = run.out;
    }
    EXPECT_EQ(status, row.status) << shown.substr(0, 2000);
    row.after(shown);
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputE2E, ::testing::ValuesIn(rows()),
                         [](const auto &info) { return std::string(info.param.name); });

// Signals under a prompt or a wait: the program ends at once, the terminal is as it was.
struct SignalRow {
    const char *name;
    std::vector<std::string> args;
    const char *wait_for; // the prompt or wait at which the signal comes
    const char *keys;     // typed first, to get there
    int signal;           // sent as a signal, or 0 to type Ctrl-C
    int images = 0;       // image files put in the folder: 1000 overflow the listing
};

void PrintTo(const SignalRow &row, std::ostream *os) {
    *os << row.name;
}

class SignalE2E : public ::testing::TestWithParam<SignalRow> {
  protected:
    ScratchDir dir;
};

TEST_P(SignalE2E, EndsAtOnceAndRestoresTheTerminal) {
    const SignalRow &row = GetParam();
    put_file("trip.txt", "T\n\nA.JPG a\n");
    put_file("missing.txt", "old");
    for (int i = 1; i <= row.images; ++i)
        put_file("F" + std::to_string(i) + ".JPG", "");
    PtyRun run(dir.path(), row.args);
    run.type(row.keys);
    ASSERT_TRUE(run.wait_for(row.wait_for)) << run.shown();
    if (row.signal == 0)
        run.type("\x03");
    else
        run.send_signal(row.signal);
    const int sig = row.signal == 0 ? SIGINT : row.signal;
    EXPECT_EQ(run.finish(), 128 + sig);
    const termios now = run.mode();
    EXPECT_EQ(now.c_lflag, run.mode_before().c_lflag);
    EXPECT_EQ(now.c_iflag, run.mode_before().c_iflag);
    EXPECT_EQ(now.c_oflag, run.mode_before().c_oflag);
    EXPECT_TRUE(exists("missing.txt"));
    EXPECT_FALSE(exists("trip.htm"));
    EXPECT_EQ(get_file("trip.txt"), "T\n\nA.JPG a\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SignalE2E,
    ::testing::Values(
        SignalRow{"CtrlCAtTheRootPrompt", {}, "Root for file name =", "", 0},
        SignalRow{"CtrlCAtTheGuard", {"trip"}, "([cr]=N) ", "", 0},
        SignalRow{"CtrlCAtThePause", {"trip"}, "Hit [Enter] to continue", "y", 0},
        SignalRow{"CtrlCAtTheOverflowWait", {"trip"}, "Hit [Enter] to quit", "y", 0, 1000},
        SignalRow{"HangUpAtTheRootPrompt", {}, "Root for file name =", "", SIGHUP},
        SignalRow{"TerminateAtThePause", {"trip"}, "Hit [Enter] to continue", "y", SIGTERM}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
