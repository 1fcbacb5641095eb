// A folder received from someone else (a tar or zip file, a git clone): once unpacked, its
// links are the owner's own, wherever the sender made them point. A page, the report, the
// caption file or --init's file that is such a link is used only when it stays inside the
// folder; the owner's files beside the folder are neither written nor read. Pictures may be
// links anywhere, and what the owner typed (the root's folder part) is followed as ever.
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/pagemarkup.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

constexpr uid_t owner = 1500; // unpacked the folder and runs the program
constexpr gid_t group = 1600; // the owner's group

const std::string key = "ssh-ed25519 AAAA the owner's only key\n";
const std::string private_key = "-----BEGIN OPENSSH PRIVATE KEY-----\n";
const std::string one_picture = "Trip\r\n\r\nA.JPG the harbour\r\n";

// The owner's files beside the received folder, which nothing in it may reach.
const char *const authorized_keys = "../.ssh/authorized_keys";
const char *const id_key = "../.ssh/id_ed25519";

// A symbolic link of the owner's, as unpacking the sender's folder makes it.
void link_of_owner(const std::string &target, const char *name) {
    ASSERT_EQ(::symlink(target.c_str(), name), 0) << name;
    ASSERT_EQ(::lchown(name, owner, group), 0) << name;
}

void owners_file(const char *name, const std::string &text) {
    put_file(name, text);
    ASSERT_EQ(::chown(name, owner, group), 0) << name;
}

void owners_folder(const char *name) {
    ASSERT_EQ(::mkdir(name, 0755), 0) << name;
    ASSERT_EQ(::chown(name, owner, group), 0) << name;
}

// The owner's album pieces: the caption file and its one picture.
void album() {
    owners_file("trip.txt", one_picture);
    owners_file("A.JPG", "");
}

std::string leads_out(const std::string &name) {
    return "\aERROR -- " + name + " is a link that leads out of the folder -- not used\r\n";
}

struct ReceivedRow {
    const char *name = "";
    std::function<void()> setup = {};
    std::vector<std::string> args = {"trip"};
    std::function<void(const std::string &shown)> after = {};
    int status = 0;
};

void PrintTo(const ReceivedRow &row, std::ostream *os) {
    *os << row.name;
}

std::vector<ReceivedRow> rows() {
    return {
        {.name = "APageLeadingOutIsNotWritten",
         .setup =
             [] {
                 album();
                 link_of_owner(authorized_keys, "trip.htm");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith("unreconciled filenames\r\n" + leads_out("trip.htm")));
             }},
        {.name = "APageLeadingOutToNothingMakesNothing",
         .setup =
             [] {
                 album();
                 link_of_owner("../../x", "trip2.htm");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith("trip.htm \r\n" + leads_out("trip2.htm")));
                 EXPECT_FALSE(exists("../../x"));
             }},
        {.name = "AReportLeadingOutDrawsNoQuestion",
         .setup =
             [] {
                 album();
                 link_of_owner(authorized_keys, "missing.txt");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown, banner + leads_out("missing.txt"));
                 EXPECT_FALSE(exists("trip.htm"));
             }},
        {.name = "ACaptionFileLeadingOutIsNotRead",
         .setup = [] { link_of_owner(id_key, "trip.txt"); },
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown, banner + leads_out("trip.txt"));
                 EXPECT_FALSE(exists("missing.txt"));
                 EXPECT_FALSE(exists("trip.htm"));
             }},
        // Every link met on the way is held to the folder, not only the name's own.
        {.name = "ALinkOnTheWayThatLeadsOutIsNotFollowed",
         .setup =
             [] {
                 link_of_owner("notes.txt", "trip.txt");
                 link_of_owner(id_key, "notes.txt");
             },
         .after =
             [](const std::string &shown) { EXPECT_EQ(shown, banner + leads_out("trip.txt")); }},
        // Out and back in again is out: the folder above may be anything by then.
        {.name = "ALinkThatStepsOutAndBackIsRefused",
         .setup =
             [] {
                 owners_file("notes.txt", one_picture);
                 link_of_owner("../album/notes.txt", "trip.txt");
             },
         .after =
             [](const std::string &shown) { EXPECT_EQ(shown, banner + leads_out("trip.txt")); }},
        // An absolute target names a place inside the folder only where the sender's folder
        // was unpacked: where it points is not the folder's to say.
        {.name = "AnAbsoluteLinkBackIntoTheFolderIsRefused",
         .setup =
             [] {
                 owners_file("notes.txt", one_picture);
                 link_of_owner((std::filesystem::current_path() / "notes.txt").string(),
                               "trip.txt");
             },
         .after =
             [](const std::string &shown) { EXPECT_EQ(shown, banner + leads_out("trip.txt")); }},
        {.name = "LinksWithinTheFolderWorkAsBefore",
         .setup =
             [] {
                 owners_folder("pages");
                 owners_folder("sub");
                 owners_file("notes.txt", one_picture);
                 owners_file("A.JPG", "");
                 link_of_owner("sub/../notes.txt", "trip.txt");
                 link_of_owner("pages/album.htm", "trip.htm");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith("trip.htm \r\n"));
                 EXPECT_THAT(get_file("pages/album.htm"),
                             HasSubstr(item("A.JPG", "A.JPG the harbour")));
                 struct stat st {};
                 EXPECT_EQ(::lstat("trip.htm", &st), 0); // the link itself still stands
                 EXPECT_TRUE(S_ISLNK(st.st_mode));
             }},
        {.name = "APictureMayBeALinkAnywhere",
         .setup =
             [] {
                 owners_file("trip.txt", one_picture);
                 link_of_owner("../pictures/harbour.jpg", "A.JPG");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("1 JPG files\r\n"));
                 EXPECT_THAT(shown, EndsWith("trip.htm \r\n"));
                 EXPECT_THAT(get_file("trip.htm"), HasSubstr(item("A.JPG", "A.JPG the harbour")));
             }},
        // The folder part of the root is the owner's own choice, typed: its link is followed.
        {.name = "ATypedFolderIsFollowedWhereverItLeads",
         .setup =
             [] {
                 owners_file("A.JPG", "");
                 link_of_owner("../pictures", "pics");
             },
         .args = {"pics/trip"},
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("File : pics/trip.txt OPEN FOR INPUT\r\n"));
                 EXPECT_THAT(shown, Not(HasSubstr("ERROR")));
             }},
        {.name = "CheckSaysItInItsForm",
         .setup = [] { link_of_owner(id_key, "trip.txt"); },
         .args = {"--check", "trip"},
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown,
                           "snapleaf: trip.txt: a link that leads out of the folder, not used\r\n");
             },
         .status = 2},
        {.name = "InitSaysItInItsFormAndMakesNothing",
         .setup =
             [] {
                 owners_file("A.JPG", "");
                 link_of_owner("../../made.txt", "trip.txt");
             },
         .args = {"--init", "trip"},
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown,
                           "snapleaf: trip.txt: a link that leads out of the folder, not used\r\n");
                 EXPECT_FALSE(exists("../../made.txt"));
             },
         .status = 2},
    };
}

// The owner's home: the keys, a folder of pictures, and the received folder, where the run
// is.
class ReceivedFolderE2E : public ::testing::TestWithParam<ReceivedRow> {
  protected:
    void SetUp() override {
        ASSERT_EQ(::chmod(".", 0755), 0);
        owners_folder("home");
        ASSERT_EQ(::chdir("home"), 0);
        owners_folder(".ssh");
        owners_file(".ssh/authorized_keys", key);
        owners_file(".ssh/id_ed25519", private_key);
        owners_folder("pictures");
        owners_file("pictures/harbour.jpg", "");
        owners_file("pictures/trip.txt", one_picture);
        owners_folder("album");
        ASSERT_EQ(::chdir("album"), 0);
    }
    ScratchDir dir;
};

TEST_P(ReceivedFolderE2E, NothingOutsideTheFolderIsWrittenOrRead) {
    const ReceivedRow &row = GetParam();
    row.setup();
    if (HasFatalFailure()) return;
    PtyRun run(".", row.args, [] { become_user(owner, group); });
    EXPECT_EQ(run.finish(), row.status) << run.shown();
    row.after(run.shown());
    EXPECT_EQ(get_file(authorized_keys), key);
    EXPECT_EQ(get_file(id_key), private_key);
    EXPECT_THAT(run.shown(), Not(HasSubstr("OPENSSH")));
}

INSTANTIATE_TEST_SUITE_P(Table, ReceivedFolderE2E, ::testing::ValuesIn(rows()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
