// A photo folder shared by two users (mode 2775, one group), or a sticky folder (1777),
// where the other user plants links, files and names in the owner's way: the owner's run
// must neither write through them nor read through them, whatever they name, and its own
// links work as before. Each row runs the real program as the owner in the shared folder.
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/pagemarkup.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;

namespace {

constexpr uid_t owner = 1500;    // runs the program
constexpr uid_t intruder = 1501; // may write in the folder too
constexpr gid_t family = 1600;   // the group both belong to

const std::string guard = "Missing.txt EXISTS -- Overwrite ([cr]=N) ";
const std::string pause_prompt = "Hit [Enter] to continue";
const std::string bashrc = "# the owner's own settings\n";

// The owner's files outside the shared folder, which nothing planted may reach.
const char *const home_bashrc = "../home/.bashrc";
const char *const home_key = "../home/id_rsa";
const char *const home_profile = "../home/.profile";

void own(const char *name, uid_t uid) {
    ASSERT_EQ(::lchown(name, uid, family), 0) << name;
}

// A file of the owner's in the shared folder.
void owners_file(const char *name, const std::string &text) {
    put_file(name, text);
    own(name, owner);
}

// A symbolic link named name to target, made by user uid.
void link_of(uid_t uid, const char *target, const char *name) {
    ASSERT_EQ(::symlink(target, name), 0) << name;
    own(name, uid);
}

std::string refusal(const std::string &name) {
    return "\a"
           "ERROR -- " +
           name + " is a link of another user -- not used\r\n";
}

struct SharedRow {
    const char *name = "";
    std::function<void()> setup = {};
    std::vector<std::string> args = {"trip"}; // the program's arguments
    std::string wait_at = {};                 // a question or pause to wait for, or empty
    std::function<void()> while_waiting = {}; // what the intruder does meanwhile
    std::string keys = {};                    // typed then
    std::function<void(const std::string &shown)> after = {};
    int status = 0; // the exit status
};

void PrintTo(const SharedRow &row, std::ostream *os) {
    *os << row.name;
}

const std::string one_picture = "Trip\r\n\r\nA.JPG the harbour\r\n";

std::vector<SharedRow> rows() {
    return {
        {.name = "APlantedPageIsNotWrittenThrough",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 owners_file("A.JPG", "");
                 link_of(intruder, home_bashrc, "trip2.htm");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith("trip.htm \r\n" + refusal("trip2.htm")));
                 EXPECT_EQ(get_file(home_bashrc), bashrc);
                 EXPECT_THAT(get_file("trip.htm"), EndsWith("</HTML>\r\n"));
             }},
        {.name = "APlantedPageLinkToNothingCreatesNothing",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 owners_file("A.JPG", "");
                 link_of(intruder, "../home/.bash_logout", "trip2.htm");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith(refusal("trip2.htm")));
                 EXPECT_FALSE(exists("../home/.bash_logout"));
             }},
        {.name = "APageLinkedToTheTerminalIsNotWrittenThrough",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 link_of(intruder, "/dev/tty", "trip.htm");
             },
         .wait_at = pause_prompt,
         .keys = "\r",
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith(pause_prompt + "\r\n" + refusal("trip.htm")));
                 EXPECT_THAT(shown, Not(HasSubstr("<HTML>")));
             }},
        {.name = "APlantedReportLinkToNothingCreatesNothing",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 link_of(intruder, home_profile, "missing.txt");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown, banner + refusal("missing.txt")); // and no question
                 EXPECT_FALSE(exists(home_profile));
                 EXPECT_FALSE(exists("trip.htm"));
             }},
        {.name = "APlantedReportLinkToAFileDrawsNoQuestion",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 link_of(intruder, home_bashrc, "missing.txt");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown, banner + refusal("missing.txt"));
                 EXPECT_EQ(get_file(home_bashrc), bashrc);
             }},
        {.name = "APlantedCaptionFileIsNotRead",
         .setup = [] { link_of(intruder, home_key, "trip.txt"); },
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown, banner + refusal("trip.txt"));
                 EXPECT_FALSE(exists("missing.txt"));
                 EXPECT_FALSE(exists("trip.htm"));
             }},
        // The check is made at the open itself: a link put in place while the owner thinks
        // about the question, or reads the report at the pause, is caught all the same.
        {.name = "AReportLinkSwappedInDuringTheQuestionIsNotWrittenThrough",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 owners_file("missing.txt", "old report\r\n");
             },
         .wait_at = guard,
         .while_waiting =
             [] {
                 ASSERT_EQ(::unlink("missing.txt"), 0);
                 link_of(intruder, home_bashrc, "missing.txt");
             },
         .keys = "y",
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith(guard + "\r\n" + refusal("missing.txt")));
                 EXPECT_EQ(get_file(home_bashrc), bashrc);
             }},
        {.name = "ACaptionLinkSwappedInDuringThePauseIsNotRead",
         .setup = [] { owners_file("trip.txt", one_picture); },
         .wait_at = pause_prompt,
         .while_waiting =
             [] {
                 ASSERT_EQ(::unlink("trip.txt"), 0);
                 link_of(intruder, home_key, "trip.txt");
             },
         .keys = "\r",
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith(pause_prompt + "\r\n" + refusal("trip.txt")));
                 EXPECT_FALSE(exists("trip.htm"));
             }},
        // The owner's own links within the folder are followed as ever, to a file not yet
        // there too.
        {.name = "TheOwnersOwnPageLinkWithinTheFolderIsWrittenThrough",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 owners_file("A.JPG", "");
                 ASSERT_EQ(::mkdir("pages", 0755), 0);
                 own("pages", owner);
                 link_of(owner, "pages/album.htm", "trip.htm");
                 put_file("pages/album.htm", std::string(20000, 'o')); // a longer old page
                 own("pages/album.htm", owner);
                 link_of(owner, "pages/next.htm", "trip2.htm");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith("trip.htm \r\n"));
                 EXPECT_TRUE(exists("pages/next.htm"));
                 const std::string page = get_file("pages/album.htm");
                 EXPECT_THAT(page, StartsWith("<HTML>\r\n"));
                 EXPECT_THAT(page, EndsWith("</HTML>\r\n"));
                 EXPECT_THAT(page, Not(HasSubstr("o"
                                                 "o"
                                                 "o")));
                 struct stat st {};
                 EXPECT_EQ(::lstat("trip.htm", &st), 0); // the link itself still stands
                 EXPECT_TRUE(S_ISLNK(st.st_mode));
             }},
        // Behind the owner's own link lies another user's: every link on the way is judged,
        // not only the last component of the name.
        {.name = "APageThroughTheOwnersLinkToAnotherUsersLinkIsNotWritten",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 owners_file("A.JPG", "");
                 link_of(owner, "cover.jpg", "trip.htm");
                 link_of(intruder, home_key, "cover.jpg");
             },
         .after =
             [](const std::string &shown) { EXPECT_THAT(shown, EndsWith(refusal("trip.htm"))); }},
        {.name = "ACaptionFileThroughTheOwnersLinkToAnotherUsersLinkIsNotRead",
         .setup =
             [] {
                 link_of(owner, "notes.txt", "trip.txt");
                 link_of(intruder, home_key, "notes.txt");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown, banner + refusal("trip.txt"));
                 EXPECT_FALSE(exists("trip.htm"));
             }},
        {.name = "AReportThroughTheOwnersLinkToAnotherUsersLinkCreatesNothing",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 link_of(owner, "old.txt", "missing.txt");
                 link_of(intruder, home_profile, "old.txt");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown, banner + refusal("missing.txt"));
                 EXPECT_FALSE(exists(home_profile));
             }},
        // A folder part of the root is a link like any other.
        {.name = "AFolderOfTheRootThatIsAnotherUsersLinkIsNotRead",
         .setup = [] { link_of(intruder, "../home/private", "capt"); },
         .args = {"capt/trip"},
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown, banner + refusal("capt/trip.txt"));
                 EXPECT_FALSE(exists("trip.htm"));
             }},
        {.name = "CheckDoesNotReadThroughAnotherUsersFolderLink",
         .setup = [] { link_of(intruder, "../home/private", "capt"); },
         .args = {"--check", "capt/trip"},
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown, "snapleaf: capt/trip.txt: a link of another user, not used\r\n");
             },
         .status = 2},
        {.name = "InitDoesNotWriteThroughAnotherUsersFolderLink",
         .setup = [] { link_of(intruder, "../home", "newalb"); },
         .args = {"--init", "newalb/trip"},
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown,
                           "snapleaf: newalb/trip.txt: a link of another user, not used\r\n");
                 EXPECT_FALSE(exists("../home/trip.txt"));
             },
         .status = 2},
        // Another user's link that differs from the owner's picture only in case is no
        // picture: the page shows the owner's.
        {.name = "AnotherUsersCaseTwinLinkIsNoPicture",
         .setup =
             [] {
                 owners_file("trip.txt", "Trip\r\n\r\nimg001.jpg the harbour\r\n");
                 owners_file("IMG001.JPG", "");
                 link_of(intruder, "../home/private/secret.jpg", "img001.jpg");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("1 JPG files\r\n"));
                 EXPECT_THAT(shown, HasSubstr("Total of 0 unreconciled filenames\r\n"));
                 EXPECT_THAT(get_file("trip.htm"),
                             HasSubstr(item("IMG001.JPG", "img001.jpg the harbour")));
             }},
        // A name anybody may give a file is shown as text, never as markup.
        {.name = "AMarkupNameIsTextInThePage",
         .setup =
             [] {
                 owners_file("trip.txt",
                             "Trip\r\n\r\n<svg\tonload=alert(1)>.jpg a <b>bold</b> caption\r\n");
                 put_file("<svg\tonload=alert(1)>.jpg", "");
                 own("<svg\tonload=alert(1)>.jpg", intruder);
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("Total of 0 unreconciled filenames\r\n"));
                 EXPECT_THAT(
                     get_file("trip.htm"),
                     HasSubstr(
                         "\"><BR>&lt;svg\tonload=alert(1)&gt;.jpg a <b>bold</b> caption\r\n"));
             }},
        {.name = "InitLeavesAMarkupNameOut",
         .setup =
             [] {
                 put_file("<svg\tonload=alert(1)>.jpg", "");
                 own("<svg\tonload=alert(1)>.jpg", intruder);
                 owners_file("A.JPG", "");
             },
         .args = {"--init", "trip"},
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("snapleaf: <svg?onload=alert(1)>.jpg: left out"));
                 EXPECT_EQ(get_file("trip.txt"), "trip\n\nA.JPG\n\n");
             }},
        // Names that a terminal would obey, or that turn the text around: "?" wherever the
        // program shows them.
        {.name = "ControlCharactersOfNamesReachNoTerminal",
         .setup =
             [] {
                 owners_file("trip.txt", "Trip\r\n");
                 for (const char *name : {"a\xc2\x9b"
                                          "2J.jpg",
                                          "b\x9b"
                                          "2J.jpg",
                                          "evil\xe2\x80\xaegpj.jpg"}) {
                     put_file(name, "");
                     own(name, intruder);
                 }
             },
         .args = {"--check", "trip"},
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("trip.txt: a?2J.jpg has no caption\r\n"));
                 EXPECT_THAT(shown, HasSubstr("trip.txt: b?2J.jpg has no caption\r\n"));
                 EXPECT_THAT(shown, HasSubstr("trip.txt: evil?gpj.jpg has no caption\r\n"));
             },
         .status = 1},
        {.name = "ControlCharactersOfNamesReachNoReport",
         .setup =
             [] {
                 owners_file("trip.txt", "Trip\r\n");
                 put_file("a\xc2\x9b"
                          "2J.jpg",
                          "");
                 put_file("evil\xe2\x80\xaegpj.jpg", "");
             },
         .wait_at = pause_prompt,
         .keys = "\r",
         .after =
             [](const std::string &) {
                 EXPECT_THAT(get_file("missing.txt"), HasSubstr("A?2J.JPG Not found\r\n"));
                 EXPECT_THAT(get_file("missing.txt"), HasSubstr("EVIL?GPJ.JPG Not found\r\n"));
             }},
    };
}

// The owner's home beside the folder of the run, with the files that nothing planted may
// reach.
void make_home() {
    ASSERT_EQ(::chmod(".", 0755), 0);
    ASSERT_EQ(::mkdir("home", 0700), 0);
    ASSERT_EQ(::chown("home", owner, owner), 0);
    put_file("home/.bashrc", bashrc);
    put_file("home/id_rsa", "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    ASSERT_EQ(::mkdir("home/private", 0700), 0);
    put_file("home/private/trip.txt", "Private\n\nsecret.jpg the owner's eyes only\n");
    put_file("home/private/secret.jpg", "");
    for (const char *f : {"home/.bashrc", "home/id_rsa", "home/private", "home/private/trip.txt",
                          "home/private/secret.jpg"})
        own(f, owner);
}

class SharedFolderE2E : public ::testing::TestWithParam<SharedRow> {
  protected:
    void SetUp() override {
        // The scratch folder holds the owner's home and the shared folder side by side.
        make_home();
        if (HasFatalFailure()) return;
        ASSERT_EQ(::mkdir("shared", 0775), 0);
        ASSERT_EQ(::chown("shared", owner, family), 0);
        ASSERT_EQ(::chmod("shared", 02775), 0);
        ASSERT_EQ(::chdir("shared"), 0);
    }
    ScratchDir dir;
};

TEST_P(SharedFolderE2E, NothingPlantedIsFollowed) {
    const SharedRow &row = GetParam();
    if (row.setup) row.setup();
    if (HasFatalFailure()) return;
    PtyRun run(".", row.args, [] { become_user(owner, family); });
    if (!row.wait_at.empty()) {
        ASSERT_TRUE(run.wait_for(row.wait_at)) << run.shown();
        if (row.while_waiting) row.while_waiting();
    }
    run.type(row.keys);
    EXPECT_EQ(run.finish(), row.status) << run.shown();
    row.after(run.shown());
    EXPECT_EQ(get_file(home_key), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
}

INSTANTIATE_TEST_SUITE_P(Table, SharedFolderE2E, ::testing::ValuesIn(rows()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// Another user swaps a link of theirs with the owner's own page link, over and over, while
// the owner writes the album again and again: no run writes through the other user's link.
TEST_F(SharedFolderE2E, ALinkSwappedWithTheOwnersOwnDuringManyRunsIsNeverWrittenThrough) {
    owners_file("trip.txt", one_picture);
    owners_file("A.JPG", "");
    ASSERT_EQ(::mkdir("web", 0755), 0);
    own("web", owner);
    link_of(owner, "web/trip2.htm", "trip2.htm");
    link_of(intruder, home_key, "planted");
    std::atomic<bool> stop{false};
    std::thread swapper([&stop] {
        while (!stop)
            ::renameat2(AT_FDCWD, "trip2.htm", AT_FDCWD, "planted", RENAME_EXCHANGE);
    });
    int refused = 0;
    for (int i = 0; i < 200; ++i) {
        PtyRun run(".", {"trip"}, [] { become_user(owner, family); });
        EXPECT_EQ(run.finish(), 0) << run.shown();
        refused += run.shown().ends_with(refusal("trip2.htm"));
        ::unlink("missing.txt");
    }
    stop = true;
    swapper.join();
    EXPECT_GT(refused, 0);
    EXPECT_EQ(get_file(home_key), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    EXPECT_THAT(get_file("web/trip2.htm"), EndsWith("</HTML>\r\n"));
}

// A sticky folder (1777) that anybody may write and nobody may clear of another's files:
// what another user made there before the owner's run is theirs, and stays so.
class StickyFolderE2E : public ::testing::TestWithParam<SharedRow> {
  protected:
    void SetUp() override {
        make_home();
        if (HasFatalFailure()) return;
        ASSERT_EQ(::mkdir("tmp", 0755), 0);
        ASSERT_EQ(::chmod("tmp", 01777), 0);
        ASSERT_EQ(::chdir("tmp"), 0);
    }
    ScratchDir dir;
};

// The intruder's own file in the sticky folder, mode 0666.
void intruders_file(const char *name, const std::string &text) {
    put_file(name, text);
    own(name, intruder);
    ASSERT_EQ(::chmod(name, 0666), 0);
}

// A setting of the kernel under /proc/sys, set for a test and put back as it was after. Where
// the setting cannot be changed (a container's read-only /proc), it stays as it is. Tests run
// side by side take turns, so that each puts back what it found and not another's value.
class KernelSetting {
  public:
    KernelSetting(const char *setting, const std::string &value)
        : lock_(::open("/tmp/snapleaf-tests-kernel-setting.lock", O_RDWR | O_CREAT | O_CLOEXEC,
                       0600)),
          setting_(setting) {
        if (lock_ >= 0) ::flock(lock_, LOCK_EX);
        before_ = read(setting);
        write(value);
    }
    ~KernelSetting() {
        write(before_);
        if (lock_ >= 0) ::close(lock_); // and with it the lock
    }
    KernelSetting(const KernelSetting &) = delete;
    KernelSetting &operator=(const KernelSetting &) = delete;

  private:
    static std::string read(const char *setting) {
        std::ifstream in(setting);
        std::string v;
        in >> v;
        return v;
    }
    void write(const std::string &v) const {
        if (v.empty()) return;
        std::ofstream out(setting_);
        out << v;
    }
    int lock_;            // the lock the tests take turns by, held while this lives
    const char *setting_; // the setting's file
    std::string before_;  // its value as found
};

std::vector<SharedRow> sticky_rows() {
    return {
        {.name = "PagesAnotherUserMadeBeforeAreNotWritten",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 owners_file("A.JPG", "");
                 intruders_file("trip.htm", "theirs\n");
                 intruders_file("trip2.htm", "theirs\n");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(
                     shown,
                     EndsWith("\aERROR -- trip.htm belongs to another user -- not used\r\n"));
                 EXPECT_EQ(get_file("trip.htm"), "theirs\n");
                 EXPECT_EQ(get_file("trip2.htm"), "theirs\n");
             }},
        {.name = "AReportAnotherUserMadeBeforeDrawsNoQuestion",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 intruders_file("missing.txt", "theirs\n");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown, banner + "\aERROR -- missing.txt belongs to another user -- "
                                           "not used\r\n");
                 EXPECT_EQ(get_file("missing.txt"), "theirs\n");
             }},
        {.name = "AnotherUsersLinkIsNamedAsSuchWhateverTheKernelWouldSay",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 owners_file("A.JPG", "");
                 link_of(intruder, "../home/.bashrc", "trip.htm");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith(refusal("trip.htm")));
                 EXPECT_EQ(get_file("../home/.bashrc"), bashrc);
             }},
    };
}

TEST_P(StickyFolderE2E, NothingAnotherUserMadeIsUsed) {
    const SharedRow &row = GetParam();
    row.setup();
    if (HasFatalFailure()) return;
    // The kernel's own refusal to follow another user's link in a sticky folder, on: the
    // program must say its own words before the kernel can refuse.
    const KernelSetting kernel_rule("/proc/sys/fs/protected_symlinks", "1");
    PtyRun run(".", row.args, [] { become_user(owner, family); });
    EXPECT_EQ(run.finish(), row.status) << run.shown();
    row.after(run.shown());
    EXPECT_EQ(get_file("../home/id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
}

INSTANTIATE_TEST_SUITE_P(Table, StickyFolderE2E, ::testing::ValuesIn(sticky_rows()),
                         [](const auto &info) { return std::string(info.param.name); });

// Makes name a second name of target, as the intruder; false when the system refuses.
bool link_as_intruder(const char *target, const char *name) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(1, &family) != 0 || ::setgid(family) != 0 || ::setuid(intruder) != 0)
            ::_exit(2);
        ::_exit(::link(target, name) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where the kernel lets anybody make a second name of any file they can see
// (fs.protected_hardlinks 0), the intruder names the owner's files in the shared folder.
TEST_F(SharedFolderE2E, SecondNamesOfTheOwnersFilesAreNeitherWrittenNorRead) {
    ASSERT_EQ(::chmod("../home", 0711), 0); // the intruder may reach a file by its name
    ASSERT_EQ(::chmod(home_bashrc, 0644), 0);
    ASSERT_EQ(::chmod(home_key, 0644), 0);
    const KernelSetting rule_off("/proc/sys/fs/protected_hardlinks", "0");
    owners_file("A.JPG", "");
    owners_file("trip.txt", one_picture);
    if (!link_as_intruder(home_bashrc, "trip2.htm"))
        GTEST_SKIP() << "the system keeps others from naming the owner's files";
    {
        PtyRun run(".", {"trip"}, [] { become_user(owner, family); });
        EXPECT_EQ(run.finish(), 0) << run.shown();
        EXPECT_THAT(run.shown(), EndsWith("\aERROR -- trip2.htm has other names (hard links) -- "
                                          "not used\r\n"));
    }
    EXPECT_EQ(get_file(home_bashrc), bashrc);
    for (const char *page : {"trip.txt", "trip.htm"})
        ASSERT_EQ(::unlink(page), 0);
    ASSERT_TRUE(link_as_intruder(home_key, "trip.txt"));
    PtyRun run(".", {"trip"}, [] { become_user(owner, family); });
    EXPECT_EQ(run.finish(), 0) << run.shown();
    EXPECT_EQ(run.shown(),
              banner + "\aERROR -- trip.txt has other names (hard links) -- not used\r\n");
    EXPECT_FALSE(exists("trip.htm"));
}

// A second name of the owner's own link, made by the intruder in the shared folder, would
// lead where the owner's link leads: it is refused as a second name of a file is.
TEST_F(SharedFolderE2E, ASecondNameOfTheOwnersLinkIsNotFollowed) {
    ASSERT_EQ(::chmod("../home", 0711), 0); // the intruder may reach the link by its name
    ASSERT_EQ(::mkdir("../home/dotfiles", 0755), 0);
    put_file("../home/dotfiles/bashrc", bashrc);
    own("../home/dotfiles", owner);
    own("../home/dotfiles/bashrc", owner);
    const std::string settings = std::filesystem::absolute("../home/dotfiles/bashrc").string();
    ASSERT_EQ(::unlink(home_bashrc), 0);
    link_of(owner, settings.c_str(), home_bashrc);
    const KernelSetting rule_off("/proc/sys/fs/protected_hardlinks", "0");
    owners_file("A.JPG", "");
    owners_file("trip.txt", one_picture);
    if (!link_as_intruder(home_bashrc, "trip2.htm"))
        GTEST_SKIP() << "the system keeps others from naming the owner's links";
    PtyRun run(".", {"trip"}, [] { become_user(owner, family); });
    EXPECT_EQ(run.finish(), 0) << run.shown();
    EXPECT_THAT(run.shown(),
                EndsWith("\aERROR -- trip2.htm has other names (hard links) -- not used\r\n"));
    EXPECT_EQ(get_file("../home/dotfiles/bashrc"), bashrc);
}

} // namespace
