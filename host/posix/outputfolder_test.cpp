#include "host/posix/outputfolder.h"

#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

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
    ASSERT_EQ(out.make_folder("thumbs"), 0);
    EXPECT_EQ(out.make_folder("thumbs"), 0);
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

TEST(OutputFolder, TheCurrentFolderIsKnownByAnyName) {
    ScratchDir dir;
    std::filesystem::create_directory("sub");
    EXPECT_TRUE(host::is_current_folder("."));
    EXPECT_TRUE(host::is_current_folder(dir.path()));
    EXPECT_TRUE(host::is_current_folder("sub/.."));
    EXPECT_FALSE(host::is_current_folder("sub"));
    EXPECT_FALSE(host::is_current_folder("missing"));
}

TEST(OutputFolder, ASourceIsARegularFileWithItsSizeAndTime) {
    ScratchDir dir;
    put_file("a.jpg", "12345");
    std::filesystem::create_directory("d.jpg");
    const host::SourceFile a = host::open_source("a.jpg");
    ASSERT_GE(a.fd.get(), 0);
    EXPECT_EQ(a.stamp.size, 5);
    std::string bytes;
    EXPECT_EQ(host::read_whole(a.fd.get(), bytes), 0);
    EXPECT_EQ(bytes, "12345");
    EXPECT_EQ(host::open_source("d.jpg").err, EISDIR);
    EXPECT_EQ(host::open_source("none.jpg").err, ENOENT);
}

} // namespace
