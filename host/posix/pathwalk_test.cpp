#include "host/posix/pathwalk.h"

#include "host/posix/linkrule.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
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

// A text file's link is followed only beneath the folder it was found in: back out of
// every folder it entered and no further, never by an absolute target, and every link met
// on the way held to the same folder. Trusted or not is judged as ever.
TEST_F(PathWalk, ALinkHeldBeneathItsFolderStaysInIt) {
    link_to("dir/sub/file", "within");
    link_to("dir/../dir/./sub/file", "down_and_up");
    link_to("within", "chain_within");
    link_to("../x", "out");
    link_to(("../" + std::filesystem::path(scratch.path()).filename().string() + "/secret").c_str(),
            "out_and_back");
    link_to((scratch.path() + "/secret").c_str(), "absolute_inside");
    link_to("out", "chain_out");
    link_to("../../secret", "dir/sub/up");
    link_to("secret", "theirs", true);
    link_to(".", "here");
    const struct {
        const char *name;
        std::string reaches;   // the content reached, when the walk goes on
        host::Refusal refused; // or why it does not
    } cases[] = {
        {"within", "file", host::Refusal::none},
        {"down_and_up", "file", host::Refusal::none},
        {"chain_within", "file", host::Refusal::none},
        {"out", "", host::Refusal::leaves_folder},
        {"out_and_back", "", host::Refusal::leaves_folder},
        {"absolute_inside", "", host::Refusal::leaves_folder},
        {"chain_out", "", host::Refusal::leaves_folder},
        {"dir/sub/up", "", host::Refusal::leaves_folder}, // its folder is dir/sub
        {"theirs", "", host::Refusal::foreign_link},
    };
    for (const auto &c : cases) {
        const host::Walked w =
            host::walk_on(host::walk_name(AT_FDCWD, c.name, false), host::LastLink::beneath);
        EXPECT_EQ(w.err, 0) << c.name;
        EXPECT_EQ(w.refused, c.refused) << c.name;
        if (c.refused == host::Refusal::none) {
            EXPECT_EQ(reached(w), c.reaches) << c.name;
        }
    }
    const host::Walked here =
        host::walk_on(host::walk_name(AT_FDCWD, "here", false), host::LastLink::beneath);
    EXPECT_EQ(here.refused, host::Refusal::none);
    EXPECT_EQ(here.last, ".");
    // Followed as a folder part is, the same link leads where it points.
    EXPECT_EQ(reached(host::walk_on(host::walk_name(AT_FDCWD, "dir/sub/up", false))), "secret");
}

// The walk's bounds, met exactly: a link target longer than the first read of it takes
// whole, and as many links as the kernel follows but not one more.
TEST_F(PathWalk, TakesLongTargetsWholeAndFollowsFortyLinksButNotFortyOne) {
    for (const std::size_t length : {256U, 353U}) {
        std::string target = length % 2 == 0 ? "dir/sub/file" : "dir//sub/file";
        while (target.size() < length)
            target.insert(0, "./");
        ASSERT_EQ(target.size(), length);
        const std::string name = "long" + std::to_string(length);
        link_to(target.c_str(), name.c_str());
        const host::Walked w = host::walk_name(AT_FDCWD, name, true);
        EXPECT_EQ(w.err, 0) << length;
        EXPECT_EQ(reached(w), "file") << length;
    }
    for (const int links : {host::max_links, host::max_links + 1}) {
        const std::string chain = "chain" + std::to_string(links) + "_";
        for (int i = 1; i <= links; ++i) {
            const std::string to = i == links ? "dir/sub/file" : chain + std::to_string(i + 1);
            link_to(to.c_str(), (chain + std::to_string(i)).c_str());
        }
        const host::Walked w = host::walk_name(AT_FDCWD, chain + "1", true);
        EXPECT_EQ(w.err, links > host::max_links ? ELOOP : 0) << links;
    }
}

// Root's links are every user's to trust, as the system's own are; a third user's are not.
TEST_F(PathWalk, AnotherUserTrustsRootsLinks) {
    ASSERT_EQ(::chmod(".", 0755), 0);
    link_to("dir/sub/file", "roots");
    link_to("dir/sub/file", "strangers", true);
    const auto walked_as_another_user = [](const char *name) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(stranger + 1) != 0 || ::setuid(stranger + 1) != 0) ::_exit(3);
            const host::Walked w = host::walk_name(AT_FDCWD, name, true);
            ::_exit(w.err != 0 ? 2 : w.refused == host::Refusal::none ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(walked_as_another_user("roots"), 0);
    EXPECT_EQ(walked_as_another_user("strangers"), 1);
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
