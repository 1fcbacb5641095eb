#include "host/statements/program.h"

#include "host/base/halt.h"
#include "host/statements/statements.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// A text file written and never closed is made its name's file only by a run that ends
// well; any other end leaves the old page, whether the file lived in the run's body or
// outlived it.
TEST(Program, OnlyARunThatEndsWellCommitsTheFilesLeftOpen) {
    const struct {
        const char *name;
        bool local; // the file lives in the body, and is gone when the body ends
        int halt;   // the status of a HALT, or -1 for a body that returns
        int status;
        const char *page;
    } cases[] = {
        {"a local file, then HALT(3)", true, 3, 3, "old"},
        {"a local file, then a return", true, -1, 0, "old"},
        {"a file that outlives the body, then HALT(3)", false, 3, 3, "old"},
        {"a file that outlives the body, then HALT(0)", false, 0, 0, "new\r\n"},
        {"a file that outlives the body, then a return", false, -1, 0, "new\r\n"},
    };
    for (const auto &c : cases) {
        ScratchDir dir;
        put_file("page.htm", "old");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            for (int fd = 0; fd < 3; ++fd)
                ::dup2(null, fd);
            static host::TEXTFILE outer;
            char name[] = "program";
            char *argv[] = {name, nullptr};
            ::_exit(host::run_program(1, argv, [&c] {
                host::TEXTFILE local;
                host::TEXTFILE &page = c.local ? local : outer;
                host::ASSIGN(page, "page.htm");
                host::REWRITE(page);
                host::WRITELN(page, "new");
                if (c.halt >= 0) host::HALT(c.halt);
            }));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.name;
        EXPECT_EQ(get_file("page.htm"), c.page) << c.name;
    }
}

} // namespace
