// Current folders that a short path would not hold: deep ones, one deeper than the system
// names whole, one whose absolute name cannot be had, and one with "\" in its name. Each
// must list and reconcile like any other.
#include "tests/fakes.h"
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

void ENTER(const std::string &name, mode_t mode = 0755) {
    ASSERT_EQ(::mkdir(name.c_str(), mode), 0) << name;
    ASSERT_EQ(::chdir(name.c_str()), 0) << name;
}

// Makes folders below the current one, whose absolute name is now characters long, and
// enters them until the current folder's name is length characters long. The first one
// gets mode first.
void DESCEND(std::size_t now, std::size_t length, mode_t first = 0755) {
    for (int level = 0; now < length; ++level) {
        // Components of 200 characters, the last one taking what is left (1 to 201).
        const std::size_t part = length - now > 202 ? 200 : length - now - 1;
        ENTER(std::string(part, static_cast<char>('a' + level % 26)), level == 0 ? first : 0755);
        now += part + 1;
    }
}

struct FOLDERCASE {
    const char *NAME;
    std::function<void(const std::string &scratch)> MAKE; // makes the folder and enters it
    bool NOBODY = false; // the program runs as an unprivileged user
};

void PrintTo(const FOLDERCASE &c, std::ostream *os) {
    *os << c.NAME;
}

class FoldersE2E : public ::testing::TestWithParam<FOLDERCASE> {
  protected:
    SCRATCHDIR DIR;
};

TEST_P(FoldersE2E, ListsAndReconcilesLikeAnyOther) {
    GetParam().MAKE(DIR.PATH());
    if (HasFatalFailure()) return;
    for (const char *f : {"IMG1.JPG", "img2.gif", "IMG3.BMP", "notes.txt"})
        PUTFILE(f, "x");
    ASSERT_EQ(::mkdir("OLD", 0755), 0); // matches no pattern, unless one is cut short
    PUTFILE("trip.txt", "T\r\n\r\nIMG1.JPG a\r\n\r\nIMG2.GIF b\r\n\r\nIMG3.BMP c\r\n\r\n"
                        "GHOST.JPG d\r\n");
    std::function<void()> prepare;
    if (GetParam().NOBODY) {
        prepare = BECOMENOBODY;
        ASSERT_EQ(::chmod("trip.txt", 0666),
                  0); // a caption file that its user may not write is missing
    }
    PTYRUN run(".", {"trip"}, prepare);
    ASSERT_TRUE(run.WAITFOR("Hit [Enter] to continue")) << run.SHOWN();
    run.TYPE("\r");
    EXPECT_EQ(run.FINISH(), 0);
    EXPECT_NE(run.SHOWN().find("File : trip.txt OPEN FOR INPUT\r\n"
                               "1 JPG files\r\n1 GIF files\r\n1 BMP files\r\n"
                               "3 Image files in directory\r\n   Total of 0 files not found\r\n"
                               "4 File names in caption file\r\n   Total of 1 files not found\r\n"
                               "\r\nTotal of 1 unreconciled filenames\r\nHit [Enter] to continue"),
              std::string::npos)
        << run.SHOWN();
    EXPECT_EQ(GETFILE("missing.txt"),
              "Image files in directory but not in caption file:\r\n"
              "   Total of 0 files not found\r\n\r\n"
              "File names in caption file but not in directory:\r\n"
              "GHOST.JPG Not found\r\n   Total of 1 files not found\r\n\r\n");
    EXPECT_NE(GETFILE("trip.htm").find("IMG3.BMP\"><BR>IMG3.BMP c"), std::string::npos);
    EXPECT_NE(GETFILE("trip2.htm").find("<H2>last file</H2>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FoldersE2E,
    ::testing::Values(
        // Just below the length at which a 255-character pattern loses its wildcard.
        FOLDERCASE{"Of250Characters", [](const std::string &s) { DESCEND(s.size(), 250); }},
        FOLDERCASE{"Of300Characters", [](const std::string &s) { DESCEND(s.size(), 300); }},
        FOLDERCASE{"LongerThanPathMax",
                   [](const std::string &s) { DESCEND(s.size(), PATH_MAX + 1000); }},
        // A folder above that the user may pass but not read: getcwd cannot name the
        // current folder, which is then listed relative to itself.
        FOLDERCASE{"WhoseAbsoluteNameCannotBeHad",
                   [](const std::string &s) {
                       ASSERT_EQ(::chmod(".", 0711), 0);
                       DESCEND(s.size(), PATH_MAX + 1000, 0711);
                       ASSERT_EQ(::chmod(".", 0777), 0);
                       const pid_t pid = ::fork();
                       if (pid == 0) {
                           BECOMENOBODY();
                           std::string name(1 << 16, '\0');
                           ::_exit(::getcwd(name.data(), name.size()) == nullptr ? 0 : 1);
                       }
                       int status = -1;
                       ::waitpid(pid, &status, 0);
                       ASSERT_EQ(status, 0) << "the folder's name can be had after all";
                   },
                   true},
        // The "\" is part of the name: the folder beside it named Photos/2019 is another.
        FOLDERCASE{"NamedWithABackslash",
                   [](const std::string &) {
                       ASSERT_EQ(::mkdir("Photos", 0755), 0);
                       ASSERT_EQ(::mkdir("Photos/2019", 0755), 0);
                       PUTFILE("Photos/2019/DECOY.JPG", "x");
                       ENTER("Photos\\2019");
                   }}),
    [](const auto &info) { return std::string(info.param.NAME); });

} // namespace
