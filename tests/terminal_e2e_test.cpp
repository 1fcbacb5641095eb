// The console and the terminal in whole runs: Enter sent as two bytes, Backspace in a UTF-8
// locale, job control and signals, a file-size limit, a dumb or missing terminal, standard
// output closed or failing.
#include "tests/fakes.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <regex>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;

namespace {

using namespace std::string_literals;

const std::string guard = "Missing.txt EXISTS -- Overwrite ([cr]=N) ";
const std::string stopping = "\aStopping -- do not want to overwrite file\r\n";

// The program's own mode: key at a time, without echo.
bool programmode(const termios &t) {
    return (t.c_lflag & (ICANON | ECHO)) == 0;
}

// Waits until the program has put the terminal in its mode; false after five seconds.
bool waitforprogrammode(const PTYRUN &run) {
    for (int waited = 0; waited < 5000; waited += 10) {
        if (programmode(run.MODE())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Time for a signal handler to have run, where nothing shows that it has.
void settle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// In the child: drops the controlling terminal, so that the program falls back to its
// standard streams, then does the rest of the preparation. Standard input stays the
// pseudo-terminal, so keys can still be typed.
std::function<void()> withoutterminal(const std::function<void()> &then) {
    return [then] {
        std::signal(SIGHUP, SIG_IGN); // a session leader that lets go of its terminal gets one
        ::ioctl(0, TIOCNOTTY);
        std::signal(SIGHUP, SIG_DFL);
        then();
    };
}

// A shell's part in job control, played by a second process group in the program's
// session: it puts the shell's own terminal mode back while the program is stopped, and
// takes the foreground from the program and gives it back, as "bg" and "fg" do.
class JOBSHELL {
  public:
    JOBSHELL() {
        if (::pipe(orders) != 0 || ::pipe(done) != 0) throw std::runtime_error("pipe failed");
    }
    ~JOBSHELL() {
        for (const int fd : {orders[0], orders[1], done[0], done[1]})
            if (fd >= 0) ::close(fd);
    }
    JOBSHELL(const JOBSHELL &) = delete;
    JOBSHELL &operator=(const JOBSHELL &) = delete;

    /// For PTYRUN: starts the shell's process in the program's session.
    std::function<void()> prepare() {
        return [this] {
            const pid_t program = ::getpid();
            termios shellmode{};
            ::tcgetattr(0, &shellmode);
            if (::fork() == 0) {
                for (const int fd : {orders[1], done[0]}) // the test's ends: end of orders seen
                    ::close(fd);
                ::setpgid(0, 0);
                std::signal(SIGTTOU, SIG_IGN); // it acts on the terminal from the background
                char order = 0;
                while (::read(orders[0], &order, 1) == 1) {
                    if (order == 'm') ::tcsetattr(0, TCSANOW, &shellmode);
                    if (order == 'b') ::tcsetpgrp(0, ::getpgrp());
                    if (order == 'f') ::tcsetpgrp(0, program);
                    if (::write(done[1], &order, 1) != 1) break;
                }
                ::_exit(0);
            }
            for (const int fd : {orders[0], orders[1], done[0], done[1]})
                ::close(fd);
        };
    }
    /// Once the run has started: the parent's copies of the shell's ends go.
    void started() {
        for (int *fd : {&orders[0], &done[1]}) {
            ::close(*fd);
            *fd = -1;
        }
    }
    /// 'm' the shell's mode back, 'b' the foreground to the shell, 'f' back to the program;
    /// returns once done.
    bool tell(char order) {
        char back = 0;
        return ::write(orders[1], &order, 1) == 1 && ::read(done[0], &back, 1) == 1 &&
               back == order;
    }

  private:
    int orders[2]{-1, -1}; // to the shell's process
    int done[2]{-1, -1};   // its answers
};

class TerminalE2E : public ::testing::Test {
  protected:
    SCRATCHDIR dir;
};

// The tables below: each row names its case, and each case runs in a fresh folder.
template <typename R>
requires requires(const R &r) {
    r.name;
}
void PrintTo(const R &row, std::ostream *os) {
    *os << row.name;
}

template <typename R> std::string rowname(const ::testing::TestParamInfo<R> &info) {
    return info.param.name;
}

template <typename R> class TABLE : public ::testing::TestWithParam<R> {
  protected:
    SCRATCHDIR dir;
};

// Enter sent as CR LF or CR NUL is one Enter: the LF or NUL must not answer the guard, which
// would overwrite the old report.
struct ENTERROW {
    const char *name;
    bool terminal;
    std::string enter;
};

using EnterE2E = TABLE<ENTERROW>;

TEST_P(EnterE2E, TheSecondByteAnswersNothing) {
    const ENTERROW &row = GetParam();
    PUTFILE("missing.txt", "old report\r\n");
    PUTFILE("trip.txt", "Trip\r\n\r\nGONE.JPG not here\r\n");
    std::string shown;
    int status = -1;
    const std::string keys = "trip" + row.enter + row.enter;
    if (row.terminal) {
        PTYRUN run(dir.PATH(), {});
        EXPECT_TRUE(run.WAITFOR("Root for file name =")); // typed earlier, the mode would differ
        run.TYPE(keys);
        status = run.FINISH();
        shown = run.SHOWN();
    } else {
        const PLAINRUN run = RUNPLAIN(dir.PATH(), {}, keys);
        status = run.STATUS;
        shown = run.OUT;
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(shown.ends_with("Root for file name =trip\r\n" + guard + stopping)) << shown;
    EXPECT_EQ(GETFILE("missing.txt"), "old report\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, EnterE2E,
                         ::testing::Values(ENTERROW{"CrLfAtATerminal", true, "\r\n"},
                                           ENTERROW{"CrNulAtATerminal", true, "\r\0"s},
                                           ENTERROW{"CrLfWithoutATerminal", false, "\r\n"},
                                           ENTERROW{"CrNulWithoutATerminal", false, "\r\0"s}),
                         rowname<ENTERROW>);

TEST_F(TerminalE2E, ALateLfAfterCrIsStillPartOfTheEnter) {
    PUTFILE("missing.txt", "old report\r\n");
    PUTFILE("trip.txt", "Trip\r\n");
    PTYRUN run(dir.PATH(), {});
    ASSERT_TRUE(run.WAITFOR("Root for file name ="));
    run.TYPE("trip\r");
    ASSERT_TRUE(run.WAITFOR(guard));
    run.TYPE("\n"); // the slow half of the Enter
    settle();
    EXPECT_TRUE(EXISTS("missing.txt") && GETFILE("missing.txt") == "old report\r\n");
    run.TYPE("\r");
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_TRUE(run.SHOWN().ends_with(guard + stopping)) << run.SHOWN();
}

// Backspace after a two-byte character: the whole character goes where the locale's
// character set is UTF-8, one byte in any other.
struct LOCALEROW {
    const char *name;
    std::vector<std::pair<const char *, const char *>> env;
    bool whole;
};

using BackspaceE2E = TABLE<LOCALEROW>;

TEST_P(BackspaceE2E, RemovesTheCharacterTheLocaleSays) {
    const LOCALEROW &row = GetParam();
    const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (utf8 == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    ::freelocale(utf8);
    PUTFILE("trip.txt", "Trip\r\n");
    PTYRUN run(dir.PATH(), {}, [&row] {
        for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"})
            ::unsetenv(name);
        for (const auto &[name, value] : row.env)
            ::setenv(name, value, 1);
    });
    ASSERT_TRUE(run.WAITFOR("Root for file name ="));
    run.TYPE("trip\xc3\xa9\x7f\r");
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_TRUE(run.WAITFOR("trip\xc3\xa9\b \b\r\n")); // the echo is the same either way
    if (row.whole) {
        EXPECT_TRUE(run.WAITFOR("File : trip.txt OPEN FOR INPUT\r\n")) << run.SHOWN();
        EXPECT_TRUE(EXISTS("trip.htm"));
    } else {
        EXPECT_TRUE(run.WAITFOR("\aERROR -- file does not exist\r\n")) << run.SHOWN();
        EXPECT_TRUE(EXISTS("missing.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackspaceE2E,
    ::testing::Values(LOCALEROW{"Lang", {{"LANG", "C.UTF-8"}}, true},
                      LOCALEROW{"LcCtype", {{"LC_CTYPE", "C.UTF-8"}}, true},
                      LOCALEROW{"LcAllWins", {{"LC_ALL", "C"}, {"LANG", "C.UTF-8"}}, false},
                      LOCALEROW{"NoLocale", {}, false}),
    rowname<LOCALEROW>);

TEST_F(TerminalE2E, ADeathBySignalLeavesTheLineToTheShell) {
    PTYRUN run(dir.PATH(), {});
    ASSERT_TRUE(run.WAITFOR("Root for file name ="));
    run.TYPE("\x03");
    EXPECT_EQ(run.FINISH(), 128 + SIGINT);
    EXPECT_TRUE(run.SHOWN().ends_with("Root for file name =")) << run.SHOWN();
}

// A write beyond the file-size limit fails as a full disk does, instead of killing the
// program with the terminal in its mode.
TEST_F(TerminalE2E, AFileSizeLimitEndsWithTheErrorReport) {
    std::string captions = "Trip\r\n\r\n";
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "P" + std::to_string(i) + ".JPG";
        PUTFILE(name, "");
        captions += name + " " + std::string(200, 'c') + "\r\n\r\n";
    }
    PUTFILE("trip.txt", captions);
    PTYRUN run(dir.PATH(), {"trip"}, [] {
        const rlimit small{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    EXPECT_EQ(run.FINISH(), 101);
    EXPECT_TRUE(std::regex_search(run.SHOWN(), std::regex("\r\n" + IOERRORLINE(101) + "$")))
        << run.SHOWN();
    EXPECT_FALSE(programmode(run.MODE())); // the terminal given back
    EXPECT_FALSE(EXISTS("trip2.htm"));
}

// Runs that reach the guard question: answered "y", they go on to the pause and end.
class JobControlE2E : public TerminalE2E {
  protected:
    void SetUp() override {
        PUTFILE("missing.txt", "old");
        PUTFILE("trip.txt", "Trip\r\n\r\nGONE.JPG x\r\n");
    }
    /// Stops the run from outside at the question; the shell then puts its own mode back,
    /// as shells do for a stopped job.
    void stopattheguard(PTYRUN &run) {
        shell.started();
        ASSERT_TRUE(run.WAITFOR(guard));
        run.SIGNAL(SIGSTOP);
        ASSERT_TRUE(shell.tell('m'));
        ASSERT_FALSE(programmode(run.MODE()));
    }
    /// The answer must be taken as one key, without Enter and without echo.
    static void answertheguard(PTYRUN &run) {
        ASSERT_TRUE(waitforprogrammode(run));
        run.TYPE("y");
        ASSERT_TRUE(run.WAITFOR("Hit [Enter] to continue")) << run.SHOWN();
        EXPECT_NE(run.SHOWN().find(guard + "File : trip.txt"), std::string::npos);
        run.TYPE("\r");
        EXPECT_EQ(run.FINISH(), 0);
    }
    JOBSHELL shell;
};

// Stopped from outside, the program cannot give the terminal back: on the continue it must
// take the terminal again.
TEST_F(JobControlE2E, StoppedAndContinuedFromOutsideTakesTheTerminalAgain) {
    PTYRUN run(dir.PATH(), {"trip"}, shell.prepare());
    stopattheguard(run);
    run.SIGNAL(SIGCONT);
    answertheguard(run);
}

// Continued in the background (as by "bg"), the terminal belongs to the foreground job: the
// program leaves it alone, and takes it once it is continued in the foreground again.
TEST_F(JobControlE2E, ContinuedInTheBackgroundLeavesTheTerminalAlone) {
    PTYRUN run(dir.PATH(), {"trip"}, shell.prepare());
    stopattheguard(run);
    ASSERT_TRUE(shell.tell('b'));
    run.SIGNAL(SIGCONT);
    settle();
    EXPECT_FALSE(programmode(run.MODE()));
    ASSERT_TRUE(shell.tell('f'));
    run.SIGNAL(SIGCONT);
    answertheguard(run);
}

// Ctrl-Z where no shell can continue the program (its process group is orphaned, as here
// and under some session managers): the stop is not carried out, and the program must hold
// the terminal again at once.
TEST_F(JobControlE2E, CtrlZThatCannotStopGivesTheTerminalBackToTheProgram) {
    PTYRUN run(dir.PATH(), {"trip"});
    ASSERT_TRUE(run.WAITFOR(guard));
    run.TYPE("\x1a");
    settle();
    EXPECT_TRUE(programmode(run.MODE()));
    answertheguard(run);
}

// A terminal that is dumb, or not named, gets no cursor sequences: the overflow screen is
// plain lines.
struct TERMROW {
    const char *name;
    const char *term; // nullptr: TERM unset
};

using DumbTerminalE2E = TABLE<TERMROW>;

TEST_P(DumbTerminalE2E, TheOverflowScreenMovesNoCursor) {
    const char *term = GetParam().term;
    for (int i = 1; i <= 1000; ++i)
        PUTFILE("F" + std::to_string(i) + ".JPG", "");
    PUTFILE("trip.txt", "T\r\n");
    PTYRUN run(dir.PATH(), {"trip"}, [term] {
        if (term == nullptr)
            ::unsetenv("TERM");
        else
            ::setenv("TERM", term, 1);
    });
    ASSERT_TRUE(run.WAITFOR("Hit [Enter] to quit"));
    run.TYPE("\r");
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_EQ(run.SHOWN(), BANNER + "File : trip.txt OPEN FOR INPUT\r\n"
                                    "\aMore than 1000 files in directory\r\n"
                                    "Please rearrange your disk storage and try again\r\n"
                                    "Hit [Enter] to quit\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, DumbTerminalE2E,
                         ::testing::Values(TERMROW{"Dumb", "dumb"}, TERMROW{"Empty", ""},
                                           TERMROW{"Unset", nullptr}),
                         rowname<TERMROW>);

// Without a terminal the console writes to standard output. Closed, it must not lend its
// number to the report, which the next open would take: the console text would land in it.
TEST_F(TerminalE2E, ClosedStandardOutputWithoutATerminalKeepsTheReportClean) {
    PUTFILE("trip.txt", "T\r\n\r\nA.JPG a\r\n");
    PTYRUN run(dir.PATH(), {"trip"}, withoutterminal([] { ::close(1); }));
    run.TYPE("\r"); // the pause
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_EQ(GETFILE("missing.txt"), "Image files in directory but not in caption file:\r\n"
                                      "   Total of 0 files not found\r\n\r\n"
                                      "File names in caption file but not in directory:\r\n"
                                      "A.JPG Not found\r\n"
                                      "   Total of 1 files not found\r\n\r\n");
    EXPECT_TRUE(EXISTS("trip.htm"));
}

// Output to a file is gathered; a write that fails only when it is passed on still ends the
// run with the error status: at the read it came before, or at the end of the run.
struct FULLROW {
    const char *name;
    bool matched; // everything matches, so no pause reads input
};

using FullOutputE2E = TABLE<FULLROW>;

TEST_P(FullOutputE2E, EndsAsAnIoError) {
    const bool matched = GetParam().matched;
    if (matched) PUTFILE("A.JPG", "");
    PUTFILE("trip.txt", "T\r\n\r\nA.JPG a\r\n");
    PTYRUN run(dir.PATH(), {"trip"}, withoutterminal([] {
                   const int full = ::open("/dev/full", O_WRONLY);
                   ::dup2(full, 1);
               }));
    run.TYPE("\r"); // for the pause
    EXPECT_EQ(run.FINISH(), 101);
    EXPECT_EQ(EXISTS("trip2.htm"), matched); // the whole run, or up to the pause
    EXPECT_NE(EXISTS("missing.txt"), matched);
}

INSTANTIATE_TEST_SUITE_P(Table, FullOutputE2E,
                         ::testing::Values(FULLROW{"FoundAtTheEnd", true},
                                           FULLROW{"FoundBeforeThePause", false}),
                         rowname<FULLROW>);

} // namespace
