// --help, -h and --version under a terminal, standard output going to a pipe of its own:
// the answer must come on standard output, the terminal stay silent and the folder empty.
// Any other argument, one that starts with "--" too, stays a root.
#include "buildsettings.h"
#include "tests/fakes.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

using namespace testing_support;

namespace {

struct option_row {
    const char *name;
    const char *arg;
    std::string printed; // all of standard output, or its first line when help is set
    bool help;           // the usage text, which must also say where the manual is
};

void PrintTo(const option_row &row, std::ostream *os) {
    *os << row.name;
}

class OptionE2E : public ::testing::TestWithParam<option_row> {
  protected:
    ScratchDir dir;
};

// Runs the program with arg, its standard output sent to a pipe; returns the exit status
// and leaves the terminal's text in shown and standard output in printed.
int run_with_pipe(const std::string &dir, const std::string &arg, std::string &shown,
                  std::string &printed) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    PtyRun run(dir, {arg}, [&out] {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
    });
    ::close(out[1]);
    const int status = run.finish();
    shown = run.shown();
    char buf[4096];
    for (ssize_t got; (got = ::read(out[0], buf, sizeof buf)) > 0;)
        printed.append(buf, static_cast<std::size_t>(got));
    ::close(out[0]);
    return status;
}

TEST_P(OptionE2E, AnswersOnStandardOutputAndTouchesNothing) {
    const option_row &row = GetParam();
    std::string shown;
    std::string printed;
    EXPECT_EQ(run_with_pipe(dir.path(), row.arg, shown, printed), 0);
    EXPECT_EQ(shown, "");
    if (row.help) {
        EXPECT_EQ(printed.substr(0, printed.find('\n') + 1), row.printed);
        EXPECT_NE(printed.find("man snapleaf\n"), std::string::npos) << printed;
    } else {
        EXPECT_EQ(printed, row.printed);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionE2E,
    ::testing::Values(option_row{"Help", "--help", "Usage: snapleaf [ROOT]\n", true},
                      option_row{"ShortHelp", "-h", "Usage: snapleaf [ROOT]\n", true},
                      option_row{"Version", "--version",
                                 "snapleaf " + std::string(build::version) + "\n", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OptionEdgeE2E, ADoubleDashArgumentThatIsNoOptionIsARoot) {
    ScratchDir dir;
    std::string shown;
    std::string printed;
    EXPECT_EQ(run_with_pipe(dir.path(), "--trip", shown, printed), 0);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(shown, banner + "\aERROR -- file does not exist\r\n");
    EXPECT_TRUE(exists("missing.txt"));
    EXPECT_EQ(get_file("missing.txt"), "");
}

TEST(OptionEdgeE2E, StandardOutputThatTakesNothingEndsWithAWriteError) {
    ScratchDir dir;
    PtyRun run(dir.path(), {"--version"}, [] {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, STDOUT_FILENO);
    });
    EXPECT_EQ(run.finish(), 101);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
