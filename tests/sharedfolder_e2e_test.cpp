// A photo folder shared by two users (mode 2775, one group), where the other user plants
// symbolic links in the owner's way: the owner's run must neither write through them nor
// read through them, whatever they name, and its own links work as before. Each row runs
// the real program as the owner in the shared folder.
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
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
    std::string wait_at = {};                 // a question or pause to wait for, or empty
    std::function<void()> while_waiting = {}; // what the intruder does meanwhile
    std::string keys = {};                    // typed then
    std::function<void(const std::string &shown)> after = {};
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
        // The owner's own links are followed as ever, to a file not yet there too.
        {.name = "TheOwnersOwnPageLinkIsWrittenThrough",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 owners_file("A.JPG", "");
                 link_of(owner, "../home/album.htm", "trip.htm");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith("trip.htm \r\n"));
                 EXPECT_THAT(get_file("../home/album.htm"), EndsWith("</HTML>\r\n"));
                 EXPECT_TRUE(exists("trip2.htm"));
             }},
    };
}

class SharedFolderE2E : public ::testing::TestWithParam<SharedRow> {
  protected:
    void SetUp() override {
        // The scratch folder holds the owner's home and the shared folder side by side.
        ASSERT_EQ(::chmod(".", 0755), 0);
        ASSERT_EQ(::mkdir("home", 0700), 0);
        ASSERT_EQ(::chown("home", owner, owner), 0);
        put_file("home/.bashrc", bashrc);
        put_file("home/id_rsa", "-----BEGIN OPENSSH PRIVATE KEY-----\n");
        for (const char *f : {"home/.bashrc", "home/id_rsa"})
            own(f, owner);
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
    PtyRun run(".", {"trip"}, [] { become_user(owner, family); });
    if (!row.wait_at.empty()) {
        ASSERT_TRUE(run.wait_for(row.wait_at)) << run.shown();
        if (row.while_waiting) row.while_waiting();
    }
    run.type(row.keys);
    EXPECT_EQ(run.finish(), 0) << run.shown();
    row.after(run.shown());
    EXPECT_EQ(get_file(home_key), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
}

INSTANTIATE_TEST_SUITE_P(Table, SharedFolderE2E, ::testing::ValuesIn(rows()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
