// Current folders that a short path would not hold: deep ones, one deeper than the system
// names whole, one whose absolute name cannot be had, and one with "\" in its name. Each
// must list and reconcile like any other, also one the user reached through a folder that
// may not be searched.
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/missingreport.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

void enter(const std::string &name, mode_t mode = 0755) {
    ASSERT_EQ(::mkdir(name.c_str(), mode), 0) << name;
    ASSERT_EQ(::chdir(name.c_str()), 0) << name;
}

// Makes folders below the current one, whose absolute name is now characters long, and
// enters them until the current folder's name is length characters long. The first one
// gets mode first.
void descend(std::size_t now, std::size_t length, mode_t first = 0755) {
    for (int level = 0; now < length; ++level) {
        // Components of 200 characters, the last one taking what is left (1 to 201).
        const std::size_t part = length - now > 202 ? 200 : length - now - 1;
        enter(std::string(part, static_cast<char>('a' + level % 26)), level == 0 ? first : 0755);
        now += part + 1;
    }
}

struct FolderCase {
    const char *name;
    std::function<void(const std::string &scratch)> make; // makes the folder and enters it
    bool nobody = false; // the program runs as an unprivileged user
};

void PrintTo(const FolderCase &c, std::ostream *os) {
    *os << c.name;
}

class FoldersE2E : public ::testing::TestWithParam<FolderCase> {
  protected:
    ScratchDir dir;
};

TEST_P(FoldersE2E, ListsAndReconcilesLikeAnyOther) {
    GetParam().make(dir.path());
    if (HasFatalFailure()) return;
    for (const char *f : {"IMG1.JPG", "img2.gif", "IMG3.BMP", "notes.txt"})
        put_file(f, "x");
    ASSERT_EQ(::mkdir("OLD", 0755), 0); // matches no pattern, unless one is cut short
    put_file("trip.txt", "T\r\n\r\nIMG1.JPG a\r\n\r\nIMG2.GIF b\r\n\r\nIMG3.BMP c\r\n\r\n"
                         "GHOST.JPG d\r\n");
    std::function<void()> prepare;
    if (GetParam().nobody) prepare = become_nobody;
    PtyRun run(".", {"trip"}, prepare);
    ASSERT_TRUE(run.wait_for("Hit [Enter] to continue")) << run.shown();
    run.type("\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_THAT(run.shown(),
                HasSubstr("File : trip.txt OPEN FOR INPUT\r\n"
                          "1 JPG files\r\n1 GIF files\r\n1 BMP files\r\n"
                          "3 Image files in directory\r\n   Total of 0 files not found\r\n"
                          "4 File names in caption file\r\n   Total of 1 files not found\r\n"
                          "\r\nTotal of 1 unreconciled filenames\r\nHit [Enter] to continue"));
    EXPECT_EQ(get_file("missing.txt"), missing_report({}, {"GHOST.JPG"}));
    EXPECT_THAT(get_file("trip.htm"), HasSubstr("IMG3.BMP\"><BR>IMG3.BMP c"));
    EXPECT_THAT(get_file("trip2.htm"), HasSubstr("<H2>last file</H2>"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FoldersE2E,
    ::testing::Values(
        // Just below the length at which a 255-character pattern loses its wildcard.
        FolderCase{"Of250Characters", [](const std::string &s) { descend(s.size(), 250); }},
        FolderCase{"Of300Characters", [](const std::string &s) { descend(s.size(), 300); }},
        FolderCase{"LongerThanPathMax",
                   [](const std::string &s) { descend(s.size(), PATH_MAX + 1000); }},
        // A folder above that the user may pass but not read: getcwd cannot name the
        // current folder, which is then listed relative to itself.
        FolderCase{"WhoseAbsoluteNameCannotBeHad",
                   [](const std::string &s) {
                       ASSERT_EQ(::chmod(".", 0711), 0);
                       descend(s.size(), PATH_MAX + 1000, 0711);
                       ASSERT_EQ(::chmod(".", 0777), 0);
                       const pid_t pid = ::fork();
                       if (pid == 0) {
                           become_nobody();
                           std::string name(1 << 16, '\0');
                           ::_exit(::getcwd(name.data(), name.size()) == nullptr ? 0 : 1);
                       }
                       int status = -1;
                       ::waitpid(pid, &status, 0);
                       ASSERT_EQ(status, 0) << "the folder's name can be had after all";
                   },
                   true},
        // A folder above that the user may not even pass: the current folder is reached all
        // the same (sudo -u, su), and must be listed as itself, not by its absolute name.
        FolderCase{"WhoseParentTheUserMayNotSearch",
                   [](const std::string &) {
                       ASSERT_EQ(::chmod(".", 0700), 0);
                       enter("album", 0777);
                       ASSERT_EQ(::chmod(".", 0777), 0);
                   },
                   true},
        // The "\" is part of the name: the folder beside it named Photos/2019 is another.
        FolderCase{"NamedWithABackslash",
                   [](const std::string &) {
                       ASSERT_EQ(::mkdir("Photos", 0755), 0);
                       ASSERT_EQ(::mkdir("Photos/2019", 0755), 0);
                       put_file("Photos/2019/DECOY.JPG", "x");
                       enter("Photos\\2019");
                   }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
