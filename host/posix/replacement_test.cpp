#include "host/posix/replacement.h"

#include "tests/fakes.h"
#include "tests/matchers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace testing_support;

namespace {

// The names in the folder that begin with a dot: temporary files left behind.
std::vector<std::string> hidden_files(const std::string &folder) {
    std::vector<std::string> names;
    // Searched in depth because the temporary file for "thumbs/a.jpg" lies in thumbs, beside the
    // name it replaces.
    for (const auto &e : std::filesystem::recursive_directory_iterator(folder))
        if (e.path().filename().string().starts_with(".")) names.push_back(e.path().string());
    return names;
}

TEST(Replacement, AWholeFileTakesItsNameWithItsTimeOrLeavesTheOldOneAlone) {
    ScratchDir dir;
    ASSERT_EQ(::mkdir("thumbs", 0755), 0);
    put_file("thumbs/a.jpg", "old");
    // The odd 5 nanoseconds show that the part below a second is kept too.
    const timespec when{1'000'000'000, 5};
    EXPECT_EQ(host::replace_whole(AT_FDCWD, "thumbs/a.jpg", "new", &when), 0);
    EXPECT_EQ(get_file("thumbs/a.jpg"), "new");
    struct stat st {};
    ASSERT_EQ(::stat("thumbs/a.jpg", &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, when.tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, when.tv_nsec);
    EXPECT_EQ(host::replace_whole(AT_FDCWD, "nofolder/a.jpg", "x", nullptr), ENOENT);
    EXPECT_THAT(hidden_files("."), ElementsAre());
}

// The web album's workers write their copies side by side.
TEST(Replacement, ManyThreadsReplaceFilesAtOnce) {
    ScratchDir dir;
    std::vector<std::thread> workers;
    workers.reserve(8);
    for (int t = 0; t < 8; ++t)
        workers.emplace_back([t] {
            // Each thread has one replacement under way at a time, so eight of the 64 slots are
            // enough. With i % 10 it writes its own ten names ten times over, and no other thread
            // touches them.
            for (int i = 0; i < 100; ++i) {
                const std::string name = "f" + std::to_string(t) + "-" + std::to_string(i % 10);
                if (host::replace_whole(AT_FDCWD, name, name, nullptr) != 0) std::abort();
            }
        });
    for (std::thread &w : workers)
        w.join();
    for (int t = 0; t < 8; ++t)
        for (int i = 0; i < 10; ++i) {
            const std::string name = "f" + std::to_string(t) + "-" + std::to_string(i);
            // Each file holds its own name, so temporary files mixed up between threads would show
            // here.
            EXPECT_EQ(get_file(name), name);
        }
    EXPECT_THAT(hidden_files("."), ElementsAre());
}

// A run ended by a signal removes what it had begun to write; its old files stay.
TEST(Replacement, DroppingAllRemovesEveryTemporaryFile) {
    ScratchDir dir;
    put_file("page.htm", "old");
    const host::Begun a = host::begin_replacement(AT_FDCWD, "page.htm", -1, false);
    const host::Begun b = host::begin_replacement(AT_FDCWD, "other.htm", -1, false);
    ASSERT_GE(a.fd, 0);
    ASSERT_GE(b.fd, 0);
    host::drop_all_replacements();
    EXPECT_THAT(hidden_files("."), ElementsAre());
    EXPECT_EQ(host::commit_replacement(a.slot), 0); // does nothing now
    EXPECT_EQ(get_file("page.htm"), "old");
    EXPECT_FALSE(exists("other.htm"));
    ::close(a.fd);
    ::close(b.fd);
}

} // namespace

namespace {

// A file replaced keeps the permission bits it had; a new one gets what the umask leaves.
TEST(Replacement, AReplacedFileKeepsItsPermissionBits) {
    ScratchDir dir;
    put_file("page.htm", "old");
    ASSERT_EQ(::chmod("page.htm", 0640), 0);
    for (const auto &[name, keep] : {std::pair{"page.htm", 0640}, std::pair{"new.htm", -1}}) {
        const host::Begun b = host::begin_replacement(AT_FDCWD, name, keep, false);
        ASSERT_GE(b.fd, 0);
        EXPECT_EQ(host::commit_replacement(b.slot), 0);
        ::close(b.fd);
    }
    struct stat st {};
    ASSERT_EQ(::stat("page.htm", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640U);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_EQ(::stat("new.htm", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666U & ~mask);
}

} // namespace

namespace {

// A leftover of this very process id (a run killed in a container, where every run is the
// same pid) is neither written into nor in the way; a rename that fails removes its
// temporary file.
TEST(Replacement, LeftoversOfTheSamePidAndFailedRenamesLeaveNoMark) {
    ScratchDir dir;
    put_file("page.htm", "old");
    const std::string pid = std::to_string(::getpid());
    for (int n = 1; n <= 3; ++n)
        put_file(".page.htm." + pid + "-" + std::to_string(n) + ".tmp", "stale");
    EXPECT_EQ(host::replace_whole(AT_FDCWD, "page.htm", "new", nullptr), 0);
    EXPECT_EQ(get_file("page.htm"), "new");
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(get_file(".page.htm." + pid + "-" + std::to_string(n) + ".tmp"), "stale");
    EXPECT_EQ(hidden_files(".").size(), 3U);

    ScratchDir fresh;
    ASSERT_EQ(::mkdir("folder.htm", 0755), 0);
    put_file("folder.htm/inside", "x");
    EXPECT_NE(host::replace_whole(AT_FDCWD, "folder.htm", "new", nullptr), 0);
    EXPECT_THAT(hidden_files("."), ElementsAre());
}

// A signal that ends the program at any moment of a replacement, handled as the program
// handles it, leaves no temporary file: the slot is marked before its file is made. Timer
// signals land at random points of many replacements, in children that die by them.
TEST(Replacement, ASignalAtAnyMomentLeavesNoTemporaryFile) {
    ScratchDir dir;
    put_file("page.htm", "old");
    for (int child = 0; child < 300; ++child) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            struct sigaction sa {};
            sa.sa_handler = [](int) {
                host::drop_all_replacements();
                ::_exit(0);
            };
            ::sigaction(SIGALRM, &sa, nullptr);
            const itimerval when{{0, 0}, {0, 100 + 13 * child}};
            ::setitimer(ITIMER_REAL, &when, nullptr);
            for (;;)
                if (host::replace_whole(AT_FDCWD, "page.htm", "new", nullptr) != 0) ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_THAT(hidden_files("."), ElementsAre());
}

// Each run sweeps what killed runs of its user left: never a live run's file, another
// user's, a link, or a name of another form.
TEST(Replacement, TheSweepRemovesOnlyTheDeadRunsOwnTemporaryFiles) {
    ScratchDir dir;
    const struct {
        const char *name;
        bool swept;
    } cases[] = {
        {".trip.htm.99999-1.tmp", true},
        {".trip2.htm.99999-12.tmp", true},
        {".trip.htm.1-1.tmp", false}, // init runs
        {".x.99999-.tmp", false},
        {"trip.htm.99999-1.tmp", false},
        {".trip.htm.99999-1.tmp.old", false},
        {".theirs.htm.99999-1.tmp", false},
        {".link.htm.99999-1.tmp", false},
    };
    for (const auto &c : cases)
        if (std::string_view(c.name) != ".link.htm.99999-1.tmp") put_file(c.name, "x");
    put_file("target", "x");
    ASSERT_EQ(::symlink("target", ".link.htm.99999-1.tmp"), 0);
    ASSERT_EQ(::chown(".theirs.htm.99999-1.tmp", 1501, 1501), 0);
    ASSERT_TRUE(::kill(99999, 0) != 0 && errno == ESRCH) << "pid 99999 runs here";
    host::sweep_temporaries(AT_FDCWD);
    for (const auto &c : cases)
        EXPECT_EQ(exists(c.name), !c.swept) << c.name;
    EXPECT_TRUE(exists("target"));
}

} // namespace
