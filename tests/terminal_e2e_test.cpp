// The console and the terminal in whole runs: Enter sent as two bytes, Backspace in a UTF-8
// locale, job control and signals, a file-size limit, a dumb or missing terminal, standard
// output closed or failing.
#include "host/base/doscodes.h"
#include "tests/captionfile.h"
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/missingreport.h"
#include "tests/ptydriver.h"
#include "tests/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sched.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;

namespace {

namespace dos = host::dos;

using namespace std::string_literals;

const std::string guard = "Missing.txt EXISTS -- Overwrite ([cr]=N) ";
const std::string stopping = "\aStopping -- do not want to overwrite file\r\n";

bool same_mode(const termios &a, const termios &b) {
    return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
           a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// The program's own mode: key at a time, without echo.
bool program_mode(const termios &t) {
    return (t.c_lflag & (ICANON | ECHO)) == 0;
}

// Waits until the program has put the terminal in its mode; false after five seconds.
template <typename Run> bool wait_for_program_mode(const Run &run) {
    for (int waited = 0; waited < 5000; waited += 10) {
        if (program_mode(run.mode())) return true;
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
std::function<void()> without_terminal(const std::function<void()> &then) {
    return [then] {
        std::signal(SIGHUP, SIG_IGN); // a session leader that lets go of its terminal gets one
        ::ioctl(0, TIOCNOTTY);
        std::signal(SIGHUP, SIG_DFL);
        then();
    };
}

class TerminalE2E : public ::testing::Test {
  protected:
    ScratchDir dir;
};

// The tables below: each row names its case, and each case runs in a fresh folder.
template <typename R>
requires requires(const R &r) {
    r.name;
}
void PrintTo(const R &row, std::ostream *os) {
    *os << row.name;
}

template <typename R> std::string row_name(const ::testing::TestParamInfo<R> &info) {
    return info.param.name;
}

template <typename R> class TableTest : public ::testing::TestWithParam<R> {
  protected:
    ScratchDir dir;
};

// Enter sent as CR LF or CR NUL is one Enter: the LF or NUL must not answer the guard, which
// would overwrite the old report.
struct EnterRow {
    const char *name;
    bool terminal;
    std::string enter;
};

using EnterE2E = TableTest<EnterRow>;

TEST_P(EnterE2E, TheSecondByteAnswersNothing) {
    const EnterRow &row = GetParam();
    put_file("missing.txt", "old report\r\n");
    put_file("trip.txt", "Trip\r\n\r\nGONE.JPG not here\r\n");
    std::string shown;
    int status = -1;
    const std::string keys = "trip" + row.enter + row.enter;
    if (row.terminal) {
        PtyRun run(dir.path(), {});
        EXPECT_TRUE(run.wait_for("Root for file name =")); // typed earlier, the mode would differ
        run.type(keys);
        status = run.finish();
        shown = run.shown();
    } else {
        const PlainRun run = run_plain(dir.path(), {}, keys);
        status = run.status;
        shown = run.out;
    }
    EXPECT_EQ(status, 0);
    EXPECT_THAT(shown, EndsWith("Root for file name =trip\r\n" + guard + stopping));
    EXPECT_EQ(get_file("missing.txt"), "old report\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, EnterE2E,
                         ::testing::Values(EnterRow{"CrLfAtATerminal", true, "\r\n"},
                                           EnterRow{"CrNulAtATerminal", true, "\r\0"s},
                                           EnterRow{"CrLfWithoutATerminal", false, "\r\n"},
                                           EnterRow{"CrNulWithoutATerminal", false, "\r\0"s}),
                         row_name<EnterRow>);

TEST_F(TerminalE2E, ALateLfAfterCrIsStillPartOfTheEnter) {
    put_file("missing.txt", "old report\r\n");
    put_file("trip.txt", "Trip\r\n");
    PtyRun run(dir.path(), {});
    ASSERT_TRUE(run.wait_for("Root for file name ="));
    run.type("trip\r");
    ASSERT_TRUE(run.wait_for(guard));
    run.type("\n"); // the slow half of the Enter
    settle();
    EXPECT_EQ(get_file("missing.txt"), "old report\r\n");
    run.type("\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_THAT(run.shown(), EndsWith(guard + stopping));
}

// Backspace after a two-byte character: the whole character goes where the locale's
// character set is UTF-8, one byte in any other.
struct LocaleRow {
    const char *name;
    std::vector<std::pair<const char *, const char *>> env;
    bool whole;
};

using BackspaceE2E = TableTest<LocaleRow>;

TEST_P(BackspaceE2E, RemovesTheCharacterTheLocaleSays) {
    const LocaleRow &row = GetParam();
    const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (utf8 == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    ::freelocale(utf8);
    put_file("trip.txt", "Trip\r\n");
    PtyRun run(dir.path(), {}, [&row] {
        for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"})
            ::unsetenv(name);
        for (const auto &[name, value] : row.env)
            ::setenv(name, value, 1);
    });
    ASSERT_TRUE(run.wait_for("Root for file name ="));
    run.type("trip\xc3\xa9\x7f\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_TRUE(run.wait_for("trip\xc3\xa9\b \b\r\n")); // the echo is the same either way
    if (row.whole) {
        EXPECT_TRUE(run.wait_for("File : trip.txt OPEN FOR INPUT\r\n")) << run.shown();
        EXPECT_TRUE(exists("trip.htm"));
    } else {
        EXPECT_TRUE(run.wait_for("\aERROR -- file does not exist\r\n")) << run.shown();
        EXPECT_TRUE(exists("missing.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackspaceE2E,
    ::testing::Values(LocaleRow{"Lang", {{"LANG", "C.UTF-8"}}, true},
                      LocaleRow{"LcCtype", {{"LC_CTYPE", "C.UTF-8"}}, true},
                      LocaleRow{"LcAllWins", {{"LC_ALL", "C"}, {"LANG", "C.UTF-8"}}, false},
                      LocaleRow{"NoLocale", {}, false}),
    row_name<LocaleRow>);

// At the prompt, a control byte other than Enter and Backspace is refused with the bell, so
// that the screen always shows the root that will be used: a Tab would take several columns
// that Backspace takes back as one, and Ctrl-D shows nothing that Backspace could remove.
TEST_F(TerminalE2E, ControlBytesAtThePromptRingTheBellAndStayOutOfTheRoot) {
    put_file("trip.txt", "Trip\r\n");
    PtyRun run(dir.path(), {});
    ASSERT_TRUE(run.wait_for("Root for file name ="));
    run.type("tr\tip\x04\x15\x17\x1b"
             "x\x7f\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_TRUE(run.wait_for("tr\aip\a\a\a\ax\b \b\r\nFile : trip.txt OPEN FOR INPUT\r\n"))
        << run.shown();
    EXPECT_TRUE(exists("trip.htm"));
}

// Backspace over a combining accent removes the accent alone: the character it was drawn
// into is drawn again without it.
TEST_F(TerminalE2E, BackspaceOverACombiningAccentRedrawsTheLetterBeneath) {
    const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (utf8 == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    ::freelocale(utf8);
    put_file("trip.txt", "Trip\r\n");
    PtyRun run(dir.path(), {}, [] { ::setenv("LC_ALL", "C.UTF-8", 1); });
    ASSERT_TRUE(run.wait_for("Root for file name ="));
    run.type("trip\xcc\x81\x7f\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_TRUE(run.wait_for("trip\xcc\x81\bp\r\nFile : trip.txt OPEN FOR INPUT\r\n"))
        << run.shown();
}

// Under nohup (SIGHUP ignored) the run outlives its terminal: input has ended, so every wait
// goes on and the guard takes its default, and what it would show is dropped.
TEST_F(TerminalE2E, UnderNohupAHangUpLetsTheRunFinish) {
    put_file("trip.txt", "Trip\r\n\r\nGONE.JPG not here\r\n");
    PtyRun run(dir.path(), {"trip"}, [] { std::signal(SIGHUP, SIG_IGN); });
    ASSERT_TRUE(run.wait_for("Hit [Enter] to continue"));
    run.hang_up();
    EXPECT_EQ(run.finish(), 0);
    EXPECT_TRUE(exists("trip2.htm"));
    EXPECT_THAT(get_file("missing.txt"), HasSubstr("GONE.JPG Not found"));
}

// A caption file that is a terminal nobody types at: a run reading it waits there, busy
// with no question asked, for as long as the test wants. A link to a terminal would lead out
// of the folder and not be read, and a node of a terminal's device reaches no terminal in a
// container: the caption file lies in a folder whose reads never end (preload_faults, given
// in the child), the album's folder, where the run is made.
class EndlessCaptions {
  public:
    EndlessCaptions()
        : folder_(std::filesystem::current_path() / (std::string("album.") + waiting_marker)) {
        std::filesystem::create_directory(folder_);
        put_file(folder_ + "/trip.txt", "Trip\n");
    }
    /// The folder of the run.
    const std::string &folder() const { return folder_; }

  private:
    std::string folder_; // the album's folder
};

// What a run that waits in the caption file had shown.
const std::string shown_before_the_captions = "File : trip.txt OPEN FOR INPUT\r\n0 JPG files\r\n"
                                              "0 GIF files\r\n0 BMP files\r\n"
                                              "No files found -- Try again\r\n";

// A signal from outside, and whether it comes while a key is read.
struct SignalRow {
    const char *name;
    int sig;
    bool at_the_prompt = false;
};

// A run without a terminal gathers its console output; killed from outside (timeout, cron,
// a closed ssh session, a job scheduler's USR1 or XCPU) it must still leave in its log what
// it had shown.
using KilledLogE2E = TableTest<SignalRow>;

TEST_P(KilledLogE2E, TheLogKeepsWhatTheRunHadShown) {
    const int sig = GetParam().sig;
    const EndlessCaptions captions;
    PtyRun run(captions.folder(), {"trip"}, without_terminal([] {
                   preload_faults();
                   const int log = ::open("log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
                   ::dup2(log, 1);
               }));
    settle();
    run.send_signal(sig);
    EXPECT_EQ(run.finish(), 128 + sig);
    EXPECT_EQ(get_file("log"), banner + shown_before_the_captions);
}

INSTANTIATE_TEST_SUITE_P(Table, KilledLogE2E,
                         ::testing::Values(SignalRow{.name = "Term", .sig = SIGTERM},
                                           SignalRow{.name = "Usr1", .sig = SIGUSR1},
                                           SignalRow{.name = "Xcpu", .sig = SIGXCPU},
                                           SignalRow{.name = "Alrm", .sig = SIGALRM}),
                         row_name<SignalRow>);

// On a terminal, a run ended by a signal leaves the terminal in the mode it found it in:
// between questions the program never set its own, so even SIGKILL leaves it right, and at
// a question the handler gives it back.
using KilledOnATerminalE2E = TableTest<SignalRow>;

TEST_P(KilledOnATerminalE2E, TheTerminalIsLeftAsItWasFound) {
    const SignalRow &row = GetParam();
    std::optional<EndlessCaptions> captions;
    if (!row.at_the_prompt) captions.emplace();
    PtyRun run(captions ? captions->folder() : dir.path(),
               row.at_the_prompt ? std::vector<std::string>{} : std::vector<std::string>{"trip"},
               preload_faults);
    if (row.at_the_prompt) {
        ASSERT_TRUE(run.wait_for("Root for file name ="));
        ASSERT_TRUE(wait_for_program_mode(run));
    } else {
        ASSERT_TRUE(run.wait_for(shown_before_the_captions));
        settle();
        EXPECT_TRUE(same_mode(run.mode(), run.mode_before()));
    }
    run.send_signal(row.sig);
    EXPECT_EQ(run.finish(), 128 + row.sig);
    EXPECT_TRUE(same_mode(run.mode(), run.mode_before()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KilledOnATerminalE2E,
    ::testing::Values(SignalRow{.name = "KillWhileBusy", .sig = SIGKILL},
                      SignalRow{.name = "Usr1WhileBusy", .sig = SIGUSR1},
                      SignalRow{.name = "Usr1AtThePrompt", .sig = SIGUSR1, .at_the_prompt = true},
                      SignalRow{.name = "Usr2AtThePrompt", .sig = SIGUSR2, .at_the_prompt = true},
                      SignalRow{.name = "AlrmAtThePrompt", .sig = SIGALRM, .at_the_prompt = true},
                      SignalRow{
                          .name = "VtalrmAtThePrompt", .sig = SIGVTALRM, .at_the_prompt = true},
                      SignalRow{.name = "XcpuAtThePrompt", .sig = SIGXCPU, .at_the_prompt = true},
                      SignalRow{.name = "TermAtThePrompt", .sig = SIGTERM, .at_the_prompt = true}),
    row_name<SignalRow>);

// The terminal is the program's from the question to its answer: keys typed then are taken
// one at a time without echo, and once the answer is read the terminal is given back,
// while the run goes on (here, waiting in its caption file).
struct AnswerRow {
    const char *name;
    std::vector<std::string> args;
    bool old_report; // an old missing.txt makes the guard ask
    std::string question;
    std::string answer;
    std::string echo; // what the answer shows
};

using AnswerE2E = TableTest<AnswerRow>;

TEST_P(AnswerE2E, TheTerminalIsGivenBackOnceTheAnswerIsRead) {
    const AnswerRow &row = GetParam();
    const EndlessCaptions captions;
    if (row.old_report) put_file(captions.folder() + "/missing.txt", "old report\r\n");
    PtyRun run(captions.folder(), row.args, preload_faults);
    ASSERT_TRUE(run.wait_for(row.question));
    ASSERT_TRUE(wait_for_program_mode(run));
    run.type(row.answer);
    ASSERT_TRUE(run.wait_for(shown_before_the_captions)) << run.shown();
    settle();
    EXPECT_TRUE(same_mode(run.mode(), run.mode_before()));
    EXPECT_THAT(run.shown(), HasSubstr(row.question + row.echo + "File : trip.txt"));
}

INSTANTIATE_TEST_SUITE_P(Table, AnswerE2E,
                         ::testing::Values(AnswerRow{.name = "TheRoot",
                                                     .args = {},
                                                     .old_report = false,
                                                     .question = "Root for file name =",
                                                     .answer = "trip\r",
                                                     .echo = "trip\r\n"},
                                           AnswerRow{.name = "TheGuard",
                                                     .args = {"trip"},
                                                     .old_report = true,
                                                     .question = guard,
                                                     .answer = "y",
                                                     .echo = ""}),
                         row_name<AnswerRow>);

TEST_F(TerminalE2E, ADeathBySignalLeavesTheLineToTheShell) {
    PtyRun run(dir.path(), {});
    ASSERT_TRUE(run.wait_for("Root for file name ="));
    run.type("\x03");
    EXPECT_EQ(run.finish(), 128 + SIGINT);
    EXPECT_THAT(run.shown(), EndsWith("Root for file name ="));
}

// A write beyond the file-size limit fails as a full disk does, instead of killing the
// program with the terminal in its mode.
TEST_F(TerminalE2E, AFileSizeLimitEndsWithTheErrorReport) {
    CaptionFile captions("Trip");
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "P" + std::to_string(i) + ".JPG";
        put_file(name, "");
        captions.entry({name, std::string(200, 'c')});
    }
    put_file("trip.txt", captions.text());
    PtyRun run(dir.path(), {"trip"}, [] {
        const rlimit small{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    EXPECT_EQ(run.finish(), dos::write_fault);
    EXPECT_THAT(run.shown(),
                ContainsRegex("\r\n" +
                              io_error_report(dos::write_fault, "trip.htm: File too large") + "$"));
    EXPECT_FALSE(program_mode(run.mode())); // the terminal given back
    EXPECT_FALSE(exists("trip2.htm"));
}

// Runs that reach the guard question: answered "y", they go on to the pause and end.
class JobControlE2E : public TerminalE2E {
  protected:
    void SetUp() override {
        put_file("missing.txt", "old");
        put_file("trip.txt", "Trip\r\n\r\nGONE.JPG x\r\n");
    }
    /// Stops the job from outside at the question; the shell then puts its own mode back,
    /// as shells do for a stopped job.
    static void stop_at_the_guard(JobRun &run) {
        ASSERT_TRUE(run.wait_for(guard));
        run.send_signal(SIGSTOP);
        ASSERT_TRUE(run.wait_stopped());
        ASSERT_TRUE(run.shell_mode());
        ASSERT_FALSE(program_mode(run.mode()));
    }
    /// The answer must be taken as one key, without Enter and without echo.
    template <typename Run> static void answer_the_guard(Run &run) {
        ASSERT_TRUE(wait_for_program_mode(run));
        run.type("y");
        ASSERT_TRUE(run.wait_for("Hit [Enter] to continue")) << run.shown();
        EXPECT_THAT(run.shown(), HasSubstr(guard + "File : trip.txt"));
        run.type("\r");
        EXPECT_EQ(run.finish(), 0);
    }
};

// Stopped from outside, the program cannot give the terminal back: on the continue it must
// take the terminal again.
TEST_F(JobControlE2E, StoppedAndContinuedFromOutsideTakesTheTerminalAgain) {
    JobRun run(dir.path(), {"trip"}, false);
    stop_at_the_guard(run);
    ASSERT_TRUE(run.foreground());
    answer_the_guard(run);
}

// Continued in the background (as by "bg"), the terminal belongs to the foreground job: the
// program leaves it alone and, needing a key, waits stopped as a background job does; it
// takes the terminal once it is continued in the foreground.
TEST_F(JobControlE2E, ContinuedInTheBackgroundLeavesTheTerminalAlone) {
    JobRun run(dir.path(), {"trip"}, false);
    stop_at_the_guard(run);
    ASSERT_TRUE(run.background());
    ASSERT_TRUE(run.wait_stopped()); // at the read of the key
    EXPECT_FALSE(program_mode(run.mode()));
    ASSERT_TRUE(run.foreground());
    answer_the_guard(run);
}

// Ctrl-Z at the question stops the job with the terminal given back in the mode it was
// found in, and the continue takes it again; so does a second Ctrl-Z after "fg".
TEST_F(JobControlE2E, CtrlZGivesTheTerminalBackWhileStopped) {
    JobRun run(dir.path(), {"trip"}, false);
    ASSERT_TRUE(run.wait_for(guard));
    for (int stop = 1; stop <= 2; ++stop) {
        ASSERT_TRUE(wait_for_program_mode(run)) << "stop " << stop;
        run.type("\x1a");
        ASSERT_TRUE(run.wait_stopped()) << "stop " << stop;
        EXPECT_TRUE(same_mode(run.mode(), run.mode_before())) << "stop " << stop;
        ASSERT_TRUE(run.foreground());
        ASSERT_TRUE(run.wait_for("\r\n" + guard)) << "shown again after stop " << stop;
    }
    answer_the_guard(run);
}

// A terminal on the standard streams that is not the controlling one (the program runs in
// a session of its own, as from a service or a container) has no job control, but it is a
// terminal: one key answers the question.
TEST_F(JobControlE2E, OneKeyAnswersOnATerminalThatIsNotTheControllingOne) {
    PtyRun run(dir.path(), {"trip"}, without_terminal([] {}));
    ASSERT_TRUE(run.wait_for(guard));
    answer_the_guard(run);
    EXPECT_TRUE(same_mode(run.mode(), run.mode_before()));
}

// Ctrl-Z where no shell can continue the program (its process group is orphaned, as here
// and under some session managers): the stop is not carried out, and the program must hold
// the terminal again at once.
TEST_F(JobControlE2E, CtrlZThatCannotStopGivesTheTerminalBackToTheProgram) {
    PtyRun run(dir.path(), {"trip"});
    ASSERT_TRUE(run.wait_for(guard));
    run.type("\x1a");
    settle();
    EXPECT_TRUE(program_mode(run.mode()));
    answer_the_guard(run);
}

// Started in the background ("snapleaf trip &"), a run that asks nothing runs to its end
// without touching the terminal; one that must ask waits, stopped, until it is brought to
// the foreground, and then answers with the terminal in its mode.
TEST_F(TerminalE2E, ABackgroundRunThatAsksNothingRunsToItsEnd) {
    put_file("A.JPG", "");
    put_file("trip.txt", "Trip\r\n\r\nA.JPG a\r\n");
    JobRun run(dir.path(), {"trip"}, true);
    EXPECT_EQ(run.finish(), 0) << run.shown(); // -1 when it stopped instead
    EXPECT_TRUE(same_mode(run.mode(), run.mode_before()));
    // In the shell's mode the terminal ends lines itself: the screen is as in the foreground.
    EXPECT_THAT(run.shown(), StartsWith(banner + "File : trip.txt OPEN FOR INPUT\r\n1 JPG"));
    EXPECT_TRUE(exists("trip2.htm"));
    EXPECT_FALSE(exists("missing.txt"));
}

TEST_F(TerminalE2E, ABackgroundRunThatMustAskWaitsForTheForeground) {
    put_file("missing.txt", "old");
    put_file("trip.txt", "Trip\r\n");
    JobRun run(dir.path(), {"trip"}, true);
    ASSERT_TRUE(run.wait_stopped()) << run.shown();
    EXPECT_TRUE(run.wait_for(guard));
    EXPECT_TRUE(same_mode(run.mode(), run.mode_before()));
    ASSERT_TRUE(run.foreground());
    ASSERT_TRUE(wait_for_program_mode(run));
    run.type("n");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_THAT(run.shown(), EndsWith(guard + stopping));
    EXPECT_TRUE(same_mode(run.mode(), run.mode_before()));
    EXPECT_EQ(get_file("missing.txt"), "old");
}

// Started in the background without a root ("snapleaf &"), the run stops at the root
// question until "fg", which shows the question again where the user now looks.
TEST_F(TerminalE2E, TheRootQuestionIsShownAgainOnceTheBackgroundRunComesToTheFront) {
    put_file("trip.txt", "Trip\r\n");
    JobRun run(dir.path(), {}, true);
    ASSERT_TRUE(run.wait_stopped()) << run.shown();
    ASSERT_TRUE(run.wait_for("Root for file name =")) << run.shown();
    ASSERT_TRUE(run.foreground());
    EXPECT_TRUE(run.wait_for("Root for file name =")) << run.shown();
    run.type("trip\r");
    EXPECT_EQ(run.finish(), 0) << run.shown();
}

// Under nohup in the background ("nohup snapleaf trip &") nobody will bring the run to the
// front to answer: its input has ended, so the pause goes on and the guard takes its
// default, and the run ends without stopping and without touching the terminal.
struct NohupRow {
    const char *name;
    bool old_report;
};

using NohupE2E = TableTest<NohupRow>;

TEST_P(NohupE2E, InTheBackgroundTheRunTakesItsInputAsEnded) {
    const bool old_report = GetParam().old_report;
    if (old_report) put_file("missing.txt", "old");
    put_file("trip.txt", "Trip\r\n\r\nGONE.JPG not here\r\n");
    JobRun run(dir.path(), {"trip"}, true, [] { std::signal(SIGHUP, SIG_IGN); });
    EXPECT_EQ(run.finish(), 0) << run.shown(); // -1 when it stopped instead
    EXPECT_TRUE(same_mode(run.mode(), run.mode_before()));
    if (old_report) {
        EXPECT_THAT(run.shown(), EndsWith(guard + stopping));
        EXPECT_EQ(get_file("missing.txt"), "old");
    } else {
        EXPECT_THAT(run.shown(), HasSubstr("Hit [Enter] to continue\r\n"));
        EXPECT_TRUE(exists("trip2.htm"));
        EXPECT_THAT(get_file("missing.txt"), HasSubstr("GONE.JPG Not found"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NohupE2E,
                         ::testing::Values(NohupRow{"ThePauseGoesOn", false},
                                           NohupRow{"TheGuardTakesItsDefault", true}),
                         row_name<NohupRow>);

// The prompt line shows the root that will be used. Backspace at the first column of a row
// the terminal wrapped goes back to the end of the row above: the prompt is 20 columns, and
// the root typed ends 2 columns into the second row, on a terminal as wide as it says.
struct WrapRow {
    const char *name;
    int width;
    int typed;
};

using WrapE2E = TableTest<WrapRow>;

TEST_P(WrapE2E, BackspaceAcrossAWrappedRowLeavesTheScreenShowingTheRoot) {
    const WrapRow &row = GetParam();
    std::string root;
    for (int i = 0; i < row.typed; ++i)
        root += static_cast<char>('a' + i % 26);
    const std::size_t kept = root.size() - 6;
    PtyRun run(dir.path(), {}, [width = row.width] {
        const winsize size{25, static_cast<unsigned short>(width), 0, 0};
        ::ioctl(0, TIOCSWINSZ, &size);
    });
    ASSERT_TRUE(run.wait_for("Root for file name ="));
    run.type(root.substr(0, root.size() - 4));
    run.type(root.substr(root.size() - 4));
    run.type(std::string(6, '\x7f') + "\r");
    EXPECT_EQ(run.finish(), 0);
    Screen screen(row.width);
    screen.show(run.shown());
    // The row it wrapped into holds nothing of the line: the run's next line is written there.
    const std::vector<std::string> rows = screen.rows();
    const auto prompt =
        std::find(rows.begin(), rows.end(), "Root for file name =" + root.substr(0, kept));
    ASSERT_NE(prompt, rows.end()) << run.shown();
    ASSERT_NE(prompt + 1, rows.end());
    EXPECT_EQ(prompt[1], "ERROR -- file does not exist");
}

INSTANTIATE_TEST_SUITE_P(Table, WrapE2E,
                         ::testing::Values(WrapRow{"EightyColumns", 80, 62},
                                           WrapRow{"FiftyColumns", 50, 32}),
                         row_name<WrapRow>);

// Ctrl-Z at the root prompt and "fg": the prompt and what was typed are shown again on a
// fresh line, and what is typed next is added to them.
TEST_F(TerminalE2E, AfterAStopAtThePromptThePromptAndTheTypedTextAreShownAgain) {
    put_file("trip.txt", "Trip\r\n");
    JobRun run(dir.path(), {}, false);
    ASSERT_TRUE(run.wait_for("Root for file name ="));
    ASSERT_TRUE(wait_for_program_mode(run));
    run.type("tr");
    ASSERT_TRUE(run.wait_for("tr"));
    run.type("\x1a");
    ASSERT_TRUE(run.wait_stopped());
    ASSERT_TRUE(run.foreground());
    ASSERT_TRUE(run.wait_for("\r\nRoot for file name =tr")) << run.shown();
    run.type("ip\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_THAT(run.shown(), HasSubstr("\r\nRoot for file name =trip\r\nFile : trip.txt"));
    EXPECT_TRUE(exists("trip.htm"));
}

// A terminal that is dumb, or not named, gets no cursor sequences: the overflow screen is
// plain lines.
struct TermRow {
    const char *name;
    const char *term; // nullptr: TERM unset
};

using DumbTerminalE2E = TableTest<TermRow>;

TEST_P(DumbTerminalE2E, TheOverflowScreenMovesNoCursor) {
    const char *term = GetParam().term;
    for (int i = 1; i <= 1000; ++i)
        put_file("F" + std::to_string(i) + ".JPG", "");
    put_file("trip.txt", "T\r\n");
    PtyRun run(dir.path(), {"trip"}, [term] {
        if (term == nullptr)
            ::unsetenv("TERM");
        else
            ::setenv("TERM", term, 1);
    });
    ASSERT_TRUE(run.wait_for("Hit [Enter] to quit"));
    run.type("\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_EQ(run.shown(), banner + "File : trip.txt OPEN FOR INPUT\r\n"
                                    "\aMore than 1000 files in directory\r\n"
                                    "Please rearrange your disk storage and try again\r\n"
                                    "Hit [Enter] to quit\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, DumbTerminalE2E,
                         ::testing::Values(TermRow{"Dumb", "dumb"}, TermRow{"Empty", ""},
                                           TermRow{"Unset", nullptr}),
                         row_name<TermRow>);

// Without a terminal the console writes to standard output. Closed, it must not lend its
// number to the report, which the next open would take: the console text would land in it.
TEST_F(TerminalE2E, ClosedStandardOutputWithoutATerminalKeepsTheReportClean) {
    put_file("trip.txt", "T\r\n\r\nA.JPG a\r\n");
    PtyRun run(dir.path(), {"trip"}, without_terminal([] { ::close(1); }));
    run.type("\r"); // the pause
    EXPECT_EQ(run.finish(), 0);
    EXPECT_EQ(get_file("missing.txt"), missing_report({}, {"A.JPG"}));
    EXPECT_TRUE(exists("trip.htm"));
}

// Output to a file is gathered; a write that fails only when it is passed on still ends the
// run with the error status: at the read it came before, or at the end of the run.
struct FullRow {
    const char *name;
    bool matched; // everything matches, so no pause reads input
};

using FullOutputE2E = TableTest<FullRow>;

TEST_P(FullOutputE2E, EndsAsAnIoError) {
    const bool matched = GetParam().matched;
    if (matched) put_file("A.JPG", "");
    put_file("trip.txt", "T\r\n\r\nA.JPG a\r\n");
    PtyRun run(dir.path(), {"trip"}, without_terminal([] {
                   const int full = ::open("/dev/full", O_WRONLY);
                   ::dup2(full, 1);
               }));
    run.type("\r"); // for the pause
    EXPECT_EQ(run.finish(), dos::write_fault);
    EXPECT_EQ(exists("trip2.htm"), matched); // the whole run, or up to the pause
    EXPECT_NE(exists("missing.txt"), matched);
}

INSTANTIATE_TEST_SUITE_P(Table, FullOutputE2E,
                         ::testing::Values(FullRow{"FoundAtTheEnd", true},
                                           FullRow{"FoundBeforeThePause", false}),
                         row_name<FullRow>);

// A caller may hand the program a standard output that does not block, and read it late:
// --check's listing, larger than a pipe holds, must arrive whole all the same.
TEST_F(TerminalE2E, AListingIntoANonBlockingPipeReadLateArrivesWhole) {
    put_file("trip.txt", "Trip\r\n");
    for (int i = 1; i < 1000; ++i)
        put_file("P" + std::to_string(i) + "_" + std::string(100, 'x') + ".jpg", "");
    const PlainRun direct = run_plain(dir.path(), {"--check", "trip"}, "", true);
    ASSERT_GT(direct.out.size(), 65536u);
    const PlainRun late = run_into_late_pipe(dir.path(), {"--check", "trip"}, 500);
    EXPECT_EQ(late.status, direct.status);
    EXPECT_EQ(late.out.size(), direct.out.size());
    EXPECT_TRUE(late.out == direct.out);
}

} // namespace
