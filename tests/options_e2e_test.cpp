// --help, -h and --version under a terminal, standard output going to a pipe of its own:
// the answer must come on standard output, the terminal stay silent and the folder empty.
// Any other argument, one that starts with "--" too, stays a root. An option given the wrong
// arguments says what it takes; --web finds its program beside snapleaf or installed.
#include "buildsettings.h"
#include "host/base/doscodes.h"
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/mman.h>
#include <unistd.h>

using namespace testing_support;

namespace {

struct OptionRow {
    const char *name = "";
    const char *arg = "";
    std::string printed = {}; // all of standard output, or its first line when help is set
    bool help = false;        // the usage text, which must also say where the manual is
};

void PrintTo(const OptionRow &row, std::ostream *os) {
    *os << row.name;
}

class OptionE2E : public ::testing::TestWithParam<OptionRow> {
  protected:
    ScratchDir dir;
};

// What a run with its standard output sent to a pipe left.
struct PipedRun {
    int status;          // the exit status, -1 when no pipe could be made
    std::string shown;   // the terminal's text
    std::string printed; // standard output
};

// Runs the program with arg, its standard output sent to a pipe.
PipedRun run_with_pipe(const std::string &dir, const std::string &arg) {
    int out[2];
    if (::pipe(out) != 0) return {-1, "", ""};
    PtyRun run(dir, {arg}, [&out] {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
    });
    ::close(out[1]);
    PipedRun piped{run.finish(), run.shown(), ""};
    char buf[4096];
    for (ssize_t got; (got = ::read(out[0], buf, sizeof buf)) > 0;)
        piped.printed.append(buf, static_cast<std::size_t>(got));
    ::close(out[0]);
    return piped;
}

TEST_P(OptionE2E, AnswersOnStandardOutputAndTouchesNothing) {
    const OptionRow &row = GetParam();
    const PipedRun run = run_with_pipe(dir.path(), row.arg);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.shown, "");
    if (row.help) {
        EXPECT_THAT(run.printed, StartsWith(row.printed)); // the whole first line, its end too
        EXPECT_THAT(run.printed, HasSubstr("man snapleaf\n"));
    } else {
        EXPECT_EQ(run.printed, row.printed);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionE2E,
    ::testing::Values(
        OptionRow{
            .name = "Help", .arg = "--help", .printed = "Usage: snapleaf [ROOT]\n", .help = true},
        OptionRow{
            .name = "ShortHelp", .arg = "-h", .printed = "Usage: snapleaf [ROOT]\n", .help = true},
        OptionRow{.name = "Version",
                  .arg = "--version",
                  .printed = "snapleaf " + std::string(build::version) + "\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OptionEdgeE2E, ADoubleDashArgumentThatIsNoOptionIsARoot) {
    ScratchDir dir;
    const PipedRun run = run_with_pipe(dir.path(), "--trip");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.printed, "");
    EXPECT_EQ(run.shown, banner + "\aERROR -- file does not exist\r\n"
                                  "snapleaf: --trip.txt: No such file or directory\r\n");
    EXPECT_TRUE(exists("missing.txt"));
    EXPECT_EQ(get_file("missing.txt"), "");
}

// Every option ends so, --init and --check alike: a complaint and status 2.
TEST(OptionEdgeE2E, StandardOutputThatTakesNothingEndsWithStatus2) {
    ScratchDir dir;
    PtyRun run(dir.path(), {"--version"}, [] {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, STDOUT_FILENO);
    });
    EXPECT_EQ(run.finish(), 2);
    EXPECT_THAT(run.shown(), HasSubstr("snapleaf: standard output: No space left on device"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Each option takes just its arguments: one more, one fewer, or one that is empty (a root
// of blanks alone too) is refused before anything is read or written.
TEST(OptionEdgeE2E, AnOptionGivenTheWrongArgumentsSaysWhatItTakes) {
    const std::string check = "snapleaf: --check takes one root: snapleaf --check ROOT\n";
    const std::string web = "snapleaf: --web takes a folder and a root: snapleaf --web DIR ROOT\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"--check", "trip", "extra"}, check},
        {{"--check", " "}, check},
        {{"--init", "trip", "trip"}, "snapleaf: --init takes one root: snapleaf --init ROOT\n"},
        {{"--web", "web", "trip", "extra"}, web},
        {{"--web", "web"}, web},
        {{"--web", "", "trip"}, web},
        {{"--web", "web", "  "}, web},
        {{"--version", "x"}, "snapleaf: --version takes no argument: snapleaf --version\n"},
        {{"-h", "x"}, "snapleaf: -h takes no argument: snapleaf -h\n"},
    };
    ScratchDir dir;
    put_file("trip.txt", "T\n");
    for (const auto &row : rows) {
        const Outcome o = run_caught(row.args);
        EXPECT_EQ(o.status, 2) << row.args[0] << " " << row.args.size();
        EXPECT_EQ(o.err, row.err) << row.args[0] << " " << row.args.size();
        EXPECT_EQ(o.out, "");
    }
    std::vector<std::string> left;
    for (const auto &e : std::filesystem::directory_iterator("."))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"trip.txt"});
}

// A plain run keeps its command line as it always was: the first argument is the root,
// stripped of blanks, and any after it are passed over.
TEST(OptionEdgeE2E, ARunTakesItsFirstArgumentAndPassesOverTheRest) {
    ScratchDir dir;
    const Outcome o = run_caught({" trip ", "--check", "extra"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "snapleaf: trip.txt: No such file or directory\n");
    EXPECT_THAT(o.shown, HasSubstr("\aERROR -- file does not exist"));
}

// snapleaf --web runs snapleaf-web beside it (a build folder), else the one installed in
// ../libexec/snapleaf/, with the folder and the root stripped; without either it says so.
TEST(OptionEdgeE2E, TheWebOptionStartsTheWebProgramBesideOrInstalled) {
    const struct {
        const char *name;
        bool beside, installed;
        int status;
        std::string out;
    } rows[] = {
        {"Installed", false, true, 0, "installed: web album|trip|"},
        {"Beside", true, true, 0, "beside: web album|trip|"},
        {"Neither", false, false, 2, "snapleaf: --web: snapleaf-web is not installed\n"},
    };
    for (const auto &row : rows) {
        ScratchDir dir;
        std::filesystem::create_directories("bin");
        std::filesystem::create_directories("libexec/snapleaf");
        std::filesystem::copy_file(program_path(), "bin/snapleaf");
        // Stand-ins that say which one ran and with what.
        const auto stand_in = [](const char *path, const char *which) {
            put_file(path,
                     std::string("#!/bin/sh\nprintf '") + which + ": '\nprintf '%s|' \"$@\"\n");
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        };
        if (row.beside) stand_in("bin/snapleaf-web", "beside");
        if (row.installed) stand_in("libexec/snapleaf/snapleaf-web", "installed");
        const int out = ::memfd_create("out", 0);
        PtyRun pty(".", {}, [&] {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            ::execl("bin/snapleaf", "snapleaf", "--web", "web album", " trip ", nullptr);
            ::_exit(127);
        });
        EXPECT_EQ(pty.finish(), row.status) << row.name;
        EXPECT_EQ(read_back(out), row.out) << row.name;
    }
}

} // namespace
