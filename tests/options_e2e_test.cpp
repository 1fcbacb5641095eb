// --help, -h and --version under a terminal, standard output going to a pipe of its own:
// the answer must come on standard output, the terminal stay silent and the folder empty.
// Any other argument, one that starts with "--" too, stays a root.
#include "buildsettings.h"
#include "host/base/doscodes.h"
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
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

} // namespace
