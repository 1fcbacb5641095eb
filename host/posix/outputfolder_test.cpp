#include "host/posix/outputfolder.h"
#include "host/posix/sourcepicture.h"

#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// Directory order is unspecified, so the names are sorted to compare with a fixed list. Names
// starting with a dot are listed too, so a leftover temporary file would show.
std::vector<std::string> names_in(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputFolder, WritesWholeFilesWithTheGivenTimeAndLeavesNoTemporaryFile) {
    ScratchDir dir;
    host::OutputFolder out;
    ASSERT_EQ(out.open("web"), 0);
    ASSERT_EQ(out.hold_subfolder("thumbs"), 0);
    constexpr host::FileTime when{1'600'000'000, 123'456'789};
    EXPECT_EQ(out.write_file("a.jpg", "copy", &when), 0);
    EXPECT_EQ(out.write_file("thumbs/a.jpg", "thumb", &when), 0);
    EXPECT_EQ(out.write_file("a.jpg", "again", nullptr), 0);
    EXPECT_EQ(get_file("web/a.jpg"), "again");
    EXPECT_EQ(get_file("web/thumbs/a.jpg"), "thumb");
    host::FileStamp stamp;
    ASSERT_TRUE(out.stamp("thumbs/a.jpg", stamp));
    EXPECT_EQ(stamp.size, 5);
    EXPECT_EQ(stamp.mtime, when);
    struct stat st {};
    ASSERT_EQ(::stat("web/thumbs/a.jpg", &st), 0);
    EXPECT_EQ(std::pair(stamp.device, stamp.inode),
              std::pair(static_cast<unsigned long long>(st.st_dev),
                        static_cast<unsigned long long>(st.st_ino)));
    EXPECT_EQ(stamp.ctime, (host::FileTime{st.st_ctim.tv_sec, st.st_ctim.tv_nsec}));
    // Any time the file system holds: half a second before the epoch, the epoch itself, and
    // after the last nanosecond a 64-bit count of them reaches (2262).
    for (const host::FileTime t : {host::FileTime{-1, 500'000'000}, host::FileTime{0, 0},
                                   host::FileTime{10'413'792'000, 5}}) {
        EXPECT_EQ(out.write_file("a.jpg", "copy", &t), 0) << t.sec;
        ASSERT_TRUE(out.stamp("a.jpg", stamp));
        EXPECT_EQ(stamp.mtime, t) << t.sec;
    }
    EXPECT_EQ(names_in("web"), (std::vector<std::string>{"a.jpg", "thumbs"}));
    EXPECT_EQ(names_in("web/thumbs"), (std::vector<std::string>{"a.jpg"}));
    EXPECT_FALSE(out.stamp("thumbs", stamp));
    EXPECT_EQ(out.remove("a.jpg"), 0);
    EXPECT_EQ(out.remove("a.jpg"), 0);
    EXPECT_FALSE(exists("web/a.jpg"));
}

// A file that cannot be written whole leaves the one it would replace as it was, and no
// temporary file.
TEST(OutputFolder, AFailedWriteLeavesTheOldFileAndNoTemporaryOne) {
    ScratchDir dir;
    host::OutputFolder out;
    ASSERT_EQ(out.open("web"), 0);
    ASSERT_EQ(out.write_file("a.jpg", "old", nullptr), 0);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const rlimit small{4096, before.rlim_max};
    ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int err = out.write_file("a.jpg", std::string(10000, 'x'), nullptr);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(err, EFBIG);
    EXPECT_EQ(get_file("web/a.jpg"), "old");
    EXPECT_EQ(names_in("web"), (std::vector<std::string>{"a.jpg"}));
}

// A link in the album's folder is never followed: not to be read, not to be written
// through, and removing it removes the link alone.
TEST(OutputFolder, NeverFollowsALinkInTheFolder) {
    ScratchDir dir;
    put_file("outside.txt", "keep");
    host::OutputFolder out;
    ASSERT_EQ(out.open("web"), 0);
    ASSERT_EQ(::symlink("../outside.txt", "web/page.htm"), 0);
    std::string bytes;
    EXPECT_EQ(out.read_file("page.htm", bytes), ELOOP);
    host::FileStamp stamp;
    EXPECT_FALSE(out.stamp("page.htm", stamp));
    EXPECT_EQ(out.write_file("page.htm", "new", nullptr), 0);
    EXPECT_EQ(get_file("outside.txt"), "keep");
    ASSERT_EQ(::symlink("../outside.txt", "web/other.htm"), 0);
    EXPECT_EQ(out.remove("other.htm"), 0);
    EXPECT_EQ(get_file("outside.txt"), "keep");
}

// Links planted under the names the temporary files take: a write makes its temporary file
// new, never through one of them.
TEST(OutputFolder, ATemporaryFileIsNeverOpenedThroughAPlantedLink) {
    ScratchDir dir;
    put_file("outside.txt", "keep");
    host::OutputFolder out;
    ASSERT_EQ(out.open("web"), 0);
    const std::string pid = std::to_string(::getpid());
    for (int n = 0; n < 3000; ++n) {
        const std::string planted = "web/.snapleaf-" + pid + "-" + std::to_string(n) + ".tmp";
        ASSERT_EQ(::symlink("../outside.txt", planted.c_str()), 0);
    }
    const int err = out.write_file("a.jpg", "new", nullptr);
    EXPECT_TRUE(err == 0 || err == EEXIST) << err;
    EXPECT_EQ(get_file("outside.txt"), "keep");
}

// A source is a regular file, opened without waiting on a pipe; its copy is made a buffer
// at a time, whole, and no longer than the file was when it was opened.
TEST(OutputFolder, ASourceIsARegularFileCopiedWholeAsFarAsItsSize) {
    ScratchDir dir;
    std::string bytes(200'000, 'x');
    for (std::size_t i = 0; i < bytes.size(); i += 997)
        bytes[i] = static_cast<char>(i % 251);
    put_file("a.bmp", bytes);
    std::filesystem::create_directory("d.gif");
    ASSERT_EQ(::mkfifo("f.gif", 0600), 0);
    const host::SourceFile a = host::open_source("a.bmp");
    ASSERT_GE(a.fd.get(), 0);
    EXPECT_EQ(a.stamp.size, 200'000);
    EXPECT_EQ(host::open_source("d.gif").err, EISDIR);
    EXPECT_EQ(host::open_source("f.gif").err, EINVAL);
    EXPECT_EQ(host::open_source("none.gif").err, ENOENT);
    std::string head;
    EXPECT_EQ(host::read_start(a.fd.get(), 4, head), 0);
    EXPECT_EQ(head, bytes.substr(0, 4));

    host::OutputFolder out;
    ASSERT_EQ(out.open("web"), 0);
    constexpr host::FileTime when{1'600'000'000, 7};
    host::Copied copied;
    ASSERT_EQ(out.copy_file("a.bmp", a.fd.get(), a.stamp.size, &when, copied), 0);
    EXPECT_EQ(copied.bytes, 200'000);
    EXPECT_EQ(get_file("web/a.bmp"), bytes);
    std::string back;
    EXPECT_EQ(out.read_file("a.bmp", back), 0);
    EXPECT_EQ(back, bytes);
    host::FileStamp stamp;
    ASSERT_TRUE(out.stamp("a.bmp", stamp));
    EXPECT_EQ(stamp.size, 200'000);
    EXPECT_EQ(stamp.mtime, when);
    // Grown since it was opened: the copy stops at the size it had.
    ASSERT_EQ(out.copy_file("b.bmp", a.fd.get(), 70'000, &when, copied), 0);
    EXPECT_EQ(get_file("web/b.bmp"), bytes.substr(0, 70'000));
    EXPECT_EQ(names_in("web"), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

// The subfolder is the running user's own folder, held open: a link, a file or another
// user's folder under its name is refused, and once it is held, a swap of its name for a
// link changes nothing of where its files go.
TEST(OutputFolder, TheSubfolderIsHeldAndOnlyTheUsersOwn) {
    const struct {
        const char *what;
        std::function<void()> plant;
        int result;
    } cases[] = {
        {"missing", [] {}, 0},
        {"a link", [] { ASSERT_EQ(::symlink("../outside", "web/thumbs"), 0); },
         host::OutputFolder::linked},
        {"a dangling link", [] { ASSERT_EQ(::symlink("../gone", "web/thumbs"), 0); },
         host::OutputFolder::linked},
        {"another user's",
         [] {
             ASSERT_EQ(::mkdir("web/thumbs", 0755), 0);
             ASSERT_EQ(::chown("web/thumbs", 1501, 1501), 0);
         },
         host::OutputFolder::foreign},
        {"a file", [] { put_file("web/thumbs", "a file"); }, ENOTDIR},
    };
    for (const auto &c : cases) {
        ScratchDir dir;
        std::filesystem::create_directory("outside");
        host::OutputFolder out;
        ASSERT_EQ(out.open("web"), 0);
        c.plant();
        EXPECT_EQ(out.hold_subfolder("thumbs"), c.result) << c.what;
        EXPECT_NE(out.write_file("thumbs/a.jpg", "thumb", nullptr) == 0, c.result != 0) << c.what;
        EXPECT_FALSE(exists("gone")) << c.what;
        EXPECT_EQ(names_in("outside"), std::vector<std::string>{}) << c.what;
    }
    ScratchDir dir;
    std::filesystem::create_directory("outside");
    put_file("outside/old.jpg", "keep");
    host::OutputFolder out;
    ASSERT_EQ(out.open("web"), 0);
    ASSERT_EQ(out.hold_subfolder("thumbs"), 0);
    std::filesystem::rename("web/thumbs", "web/held");
    ASSERT_EQ(::symlink("../outside", "web/thumbs"), 0);
    EXPECT_EQ(out.write_file("thumbs/a.jpg", "thumb", nullptr), 0);
    host::FileStamp stamp;
    EXPECT_TRUE(out.stamp("thumbs/a.jpg", stamp));
    EXPECT_FALSE(out.stamp("thumbs/old.jpg", stamp));
    EXPECT_EQ(out.remove("thumbs/old.jpg"), 0);
    EXPECT_EQ(get_file("web/held/a.jpg"), "thumb");
    EXPECT_EQ(names_in("outside"), std::vector<std::string>{"old.jpg"});
}

// Only a plain name of the folder, or one of the held subfolder, is ever used: no name can
// lead out of them.
TEST(OutputFolder, ANameLeadingOutOfTheFoldersIsRefused) {
    ScratchDir dir;
    put_file("outside.txt", "keep");
    std::filesystem::create_directories("web/sub");
    put_file("web/sub/x.jpg", "keep");
    host::OutputFolder out;
    ASSERT_EQ(out.open("web"), 0);
    ASSERT_EQ(out.hold_subfolder("thumbs"), 0);
    for (const std::string name : {"../outside.txt", "sub/x.jpg", "thumbs/../../outside.txt",
                                   "thumbs/sub/x.jpg", "thumbs/", "/x", ".", "..", ""}) {
        EXPECT_EQ(out.write_file(name, "new", nullptr), EINVAL) << name;
        EXPECT_EQ(out.remove(name), EINVAL) << name;
        std::string bytes;
        EXPECT_EQ(out.read_file(name, bytes), EINVAL) << name;
    }
    EXPECT_EQ(get_file("outside.txt"), "keep");
    EXPECT_EQ(get_file("web/sub/x.jpg"), "keep");
    EXPECT_EQ(names_in("web"), (std::vector<std::string>{"sub", "thumbs"}));
}

// A file is read back only when it is the running user's, of one name and a regular file;
// a pipe under its name never keeps the program waiting.
TEST(OutputFolder, AFileIsReadOnlyWhenItIsTheUsersOwnRegularFile) {
    const struct {
        const char *what;
        std::function<void()> plant;
        int result;
    } cases[] = {
        {"own", [] { put_file("web/m", "mine"); }, 0},
        {"another user's",
         [] {
             put_file("web/m", "theirs");
             ASSERT_EQ(::chown("web/m", 1501, 1501), 0);
         },
         host::OutputFolder::foreign},
        {"of other names",
         [] {
             put_file("web/m", "mine");
             ASSERT_EQ(::link("web/m", "second"), 0);
         },
         host::OutputFolder::other_names},
        {"a link", [] { ASSERT_EQ(::symlink("../outside.txt", "web/m"), 0); }, ELOOP},
        {"a pipe", [] { ASSERT_EQ(::mkfifo("web/m", 0600), 0); }, EINVAL},
        {"a folder", [] { std::filesystem::create_directory("web/m"); }, EISDIR},
        {"missing", [] {}, ENOENT},
    };
    for (const auto &c : cases) {
        ScratchDir dir;
        put_file("outside.txt", "outside");
        host::OutputFolder out;
        ASSERT_EQ(out.open("web"), 0);
        c.plant();
        std::string bytes;
        EXPECT_EQ(out.read_file("m", bytes), c.result) << c.what;
        EXPECT_EQ(bytes, c.result == 0 ? "mine" : "") << c.what;
        // A file holds what it is compared with only where it would be read.
        EXPECT_EQ(out.holds("m", "mine"), c.result == 0) << c.what;
    }
}

// A file holds bytes when it has those exactly: of the same size and alike throughout, also
// beyond the first buffer read.
TEST(OutputFolder, AFileHoldsOnlyItsOwnBytes) {
    ScratchDir dir;
    host::OutputFolder out;
    ASSERT_EQ(out.open("web"), 0);
    put_file("web/m", "mine");
    for (const char *other : {"mind", "min", "mines", ""})
        EXPECT_FALSE(out.holds("m", other)) << other;
    std::string large(200'000, 'x');
    put_file("web/large", large);
    EXPECT_TRUE(out.holds("large", large));
    large.back() = 'y';
    EXPECT_FALSE(out.holds("large", large));
    put_file("web/empty", "");
    EXPECT_TRUE(out.holds("empty", ""));
}

} // namespace
