#include "host/posix/pathwalk.h"

#include "host/posix/linkrule.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;

namespace {

constexpr uid_t stranger = 1501; // another user, whose links are not followed

// A symbolic link named name to target; another user's when foreign.
void link_to(const char *target, const char *name, bool foreign = false) {
    ASSERT_EQ(::symlink(target, name), 0) << name;
    if (foreign) {
        ASSERT_EQ(::lchown(name, stranger, stranger), 0) << name;
    }
}

// The name of what the walk reached: the inode's content read through the held folder.
std::string reached(const host::Walked &w) {
    const int fd = ::openat(w.folder.get(), w.last.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return "(nothing: " + w.last + ")";
    char buf[64];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

class PathWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::mkdir("dir", 0755), 0);
        ASSERT_EQ(::mkdir("dir/sub", 0755), 0);
        put_file("dir/sub/file", "file");
        put_file("secret", "secret");
    }
    ScratchDir scratch;
};

// Every link on the way is followed when it is trusted, at any depth, whether it is a folder
// part or the last component, relative or absolute; another user's is refused wherever it is.
TEST_F(PathWalk, FollowsTrustedLinksAtAnyDepthAndRefusesAnotherUsersAnywhere) {
    link_to("dir/sub", "own_folder");
    link_to("own_folder/file", "own_file");
    link_to((scratch.path() + "/dir").c_str(), "absolute");
    link_to("own_file", "chain");
    link_to("../../secret", "dir/sub/up");
    link_to("dir/sub", "their_folder", true);
    link_to("secret", "their_file", true);
    link_to("their_file", "own_to_theirs");
    link_to("their_folder/file", "own_through_theirs");
    const struct {
        const char *name;
        std::string reaches; // the content reached, or empty when refused
    } cases[] = {
        {"dir/sub/file", "file"},
        {"own_folder/file", "file"},
        {"own_file", "file"},
        {"absolute/sub/file", "file"},
        {"chain", "file"},
        {"dir/sub/up", "secret"},
        {"dir/sub/../sub/./file", "file"},
        {"their_folder/file", ""},
        {"their_file", ""},
        {"own_to_theirs", ""},
        {"own_through_theirs", ""},
    };
    for (const auto &c : cases) {
        const host::Walked w = host::walk_name(AT_FDCWD, c.name, true);
        EXPECT_EQ(w.err, 0) << c.name;
        if (c.reaches.empty()) {
            EXPECT_EQ(w.refused, host::Refusal::foreign_link) << c.name;
        } else {
            EXPECT_EQ(w.refused, host::Refusal::none) << c.name;
            EXPECT_EQ(reached(w), c.reaches) << c.name;
        }
    }
    // Not following the last component leaves it to be judged by its open.
    const host::Walked w = host::walk_name(AT_FDCWD, "their_file", false);
    EXPECT_EQ(w.refused, host::Refusal::none);
    EXPECT_EQ(w.last, "their_file");
}

TEST_F(PathWalk, EndsAtWhatIsMissingOrAtTooManyLinks) {
    link_to("dir/sub/new", "own_dangling");
    host::Walked w = host::walk_name(AT_FDCWD, "own_dangling", true);
    EXPECT_EQ(w.err, 0); // a file to be made where the user's own link points
    EXPECT_EQ(w.last, "new");
    EXPECT_EQ(host::walk_name(AT_FDCWD, "nodir/x", true).err, ENOENT);
    EXPECT_EQ(host::walk_name(AT_FDCWD, "dir/sub/file/x", true).err, ENOTDIR);
    link_to("loop", "loop");
    EXPECT_EQ(host::walk_name(AT_FDCWD, "loop", true).err, ELOOP);
    EXPECT_EQ(host::walk_name(AT_FDCWD, "", true).err, ENOENT);
}

// Another user swaps a link of theirs with the user's own, over and over, while the user
// opens the name: each open either refuses or reaches the user's own file, never theirs.
TEST_F(PathWalk, ALinkSwappedDuringManyOpensNeverLeadsToAnotherUsersTarget) {
    link_to("dir/sub/file", "page");
    link_to("secret", "planted", true);
    std::atomic<bool> stop{false};
    std::thread swapper([&stop] {
        while (!stop)
            ::renameat2(AT_FDCWD, "page", AT_FDCWD, "planted", RENAME_EXCHANGE);
    });
    int own = 0;
    int refused = 0;
    for (int i = 0; i < 20000; ++i) {
        const host::RuleOpen r = host::open_by_rule("page", O_RDONLY | O_CLOEXEC);
        if (r.fd < 0) {
            EXPECT_TRUE(r.refused == host::Refusal::foreign_link || r.err == ELOOP) << r.err;
            refused += r.refused == host::Refusal::foreign_link;
            continue;
        }
        char buf[16];
        const ssize_t n = ::read(r.fd, buf, sizeof buf);
        ::close(r.fd);
        const std::string got(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
        EXPECT_EQ(got, "file");
        if (got != "file") break;
        ++own;
    }
    stop = true;
    swapper.join();
    EXPECT_GT(own, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(get_file("secret"), "secret");
}

} // namespace
