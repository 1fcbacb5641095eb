// --init and --check as a script and a person use them: the real program in a fresh folder,
// under a pseudo-terminal that it must leave silent, its standard output and standard error
// caught apart; what they say, the exit status and the files afterwards.
#include "tests/captionfile.h"
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// Drives the real program with --init or --check in a scratch folder and compares its streams,
// exit status and the files left behind with exact expected text. Three groups share the helpers:
// CheckRow values feed a table of findings, StopRow values feed a table of stops with status 2,
// and the Init tests build their folders by hand. A case puts files in place, takes a sorted
// listing where the folder matters, calls run, then compares the Outcome and the folder again. The
// helpers use relative paths, so a ScratchDir has to exist before they are called.
Outcome run(const std::vector<std::string> &args, const std::function<void()> &prepare = {}) {
    return run_caught(args, prepare);
}

// The names in the current folder, sorted.
std::vector<std::string> folder() {
    // Hidden files are in the list too, since directory_iterator skips just "." and "..". It
    // yields subfolders as entries but does not go down into them.
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator("."))
        names.push_back(e.path().filename().string());
    // The iterator's order is unspecified, so without the sort two listings of the same folder
    // could compare unequal.
    std::sort(names.begin(), names.end());
    return names;
}

// Creates the pictures as empty files; the cases here turn on names, not on image data.
void images(const std::vector<std::string> &names) {
    for (const auto &n : names)
        put_file(n, "");
}

// Numbers start at 10001, so the names keep one width and their text order is their number order:
// a count of 1000 gives IMG_10001.JPG to IMG_11000.JPG.
void many_images(int count) {
    for (int i = 1; i <= count; ++i)
        put_file("IMG_" + std::to_string(10000 + i) + ".JPG", "");
}

// Builds the summary line that closes the comparison. counts(0, 1, 1, 2) gives "trip.txt: 0 of 1
// name without a picture, 1 of 2 pictures without a caption" and a line end.
std::string counts(int names, int of_names, int pictures, int of_pictures) {
    // The noun agrees with the total it follows, not with the number of misses: "0 of 1 name", but
    // "1 of 2 names". Zero takes the plural.
    const auto n = [](int k, const char *one, const char *many) {
        return std::to_string(k) + " " + (k == 1 ? one : many);
    };
    return "trip.txt: " + std::to_string(names) + " of " + n(of_names, "name", "names") +
           " without a picture, " + std::to_string(pictures) + " of " +
           n(of_pictures, "picture", "pictures") + " without a caption\n";
}

// Builds the line that follows the counts when pictures of other kinds lie in the folder. The
// caller joins the endings itself and must give them in the program's order, one per kind: three
// files can go with ".png, .webp".
std::string unlisted(int pictures, const std::string &endings) {
    return "trip.txt: " + std::to_string(pictures) + (pictures == 1 ? " picture" : " pictures") +
           " not listed: " + endings + "; only .jpg, .gif and .bmp files are\n";
}

// One folder, its caption file and what --check must say of them. Designated initialisers have to
// keep the order of these fields. A row that leaves out status expects 1, so rows where everything
// matches must set it to 0.
struct CheckRow {
    const char *name = "";
    std::vector<std::string> images = {};
    std::string captions = {}; // trip.txt
    std::string out = {};      // all of standard output
    int status = 1;            // the exit status: something does not match
};

// GoogleTest finds this overload by the argument's type and prints the row's name in its messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const CheckRow &r, std::ostream *os) {
    *os << r.name;
}

class CheckFindings : public ::testing::TestWithParam<CheckRow> {
  protected:
    // GoogleTest makes a new fixture object for each row, so no row sees files of another.
    ScratchDir dir;
};

TEST_P(CheckFindings, NamesEachFindingWithItsLineAndWritesNothing) {
    const CheckRow &row = GetParam();
    images(row.images);
    put_file("trip.txt", row.captions);
    // Taken after the pictures and trip.txt are written, so a later difference can come only from
    // what happens during the run.
    const std::vector<std::string> before = folder();
    const Outcome o = run({"--check", "trip"});
    // The whole output is compared, not searched, so an extra line, a lost one or a changed order
    // fails the row.
    EXPECT_EQ(o.out, row.out);
    EXPECT_EQ(o.status, row.status);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.shown, "");
    EXPECT_EQ(folder(), before); // no report, no page
    // The listing holds names alone and would not show a rewritten caption file; this compares its
    // bytes.
    EXPECT_EQ(get_file("trip.txt"), row.captions);
}

const std::string phone1 = "IMG_20240612_081530.jpg";
// Differs from phone1 in the last two digits alone. The misspelt 08157 becomes 081547 by inserting
// a 4, while 081530 needs a replacement and an insertion, so phone2 is the nearer name for the
// typo row.
const std::string phone2 = "IMG_20240612_081547.jpg";

INSTANTIATE_TEST_SUITE_P(
    Table, CheckFindings,
    ::testing::Values(
        CheckRow{.name = "EverythingMatchesWhateverTheCase",
                 .images = {phone1, "SKY.GIF"},
                 .captions = "Trip\n\n" + phone1 + " Harbour\nat dawn\n\n\n  sky.gif Clouds\n",
                 .out = counts(0, 2, 0, 2),
                 .status = 0},
        CheckRow{.name = "ATypoIsNamedWithItsLineAndTheIntendedName",
                 .images = {phone1, phone2},
                 .captions = "Trip\r\n\r\n" + phone1 +
                             " Harbour\r\n\r\nIMG_20240612_08157.jgp Boats\r\n",
                 .out = "trip.txt:5: IMG_20240612_08157.jgp has no picture; nearest: " + phone2 +
                        "\n" + "trip.txt: " + phone2 +
                        " has no caption; nearest: IMG_20240612_08157.jgp\n" + counts(1, 2, 1, 2)},
        CheckRow{.name = "NamesFarFromEveryOtherHaveNoNearest",
                 .images = {"IMG_0001.JPG"},
                 .captions = "Trip\n\nHARBOUR.JPG Harbour\n",
                 .out = "trip.txt:3: HARBOUR.JPG has no picture\n"
                        "trip.txt: IMG_0001.JPG has no caption\n" +
                        counts(1, 1, 1, 1)},
        // IMG_0002.JPG is as near to IMG_0001.JPG as to IMG_0003.JPG; IMG_0022.JPG is two
        // edits from either, each of which has a nearer name.
        CheckRow{.name = "TiesGoToTheFirstInNameOrderAndANameNearerToAnotherIsLeftToIt",
                 .images = {"IMG_0003.JPG", "IMG_0001.JPG"},
                 .captions = "Trip\n\nIMG_0002.JPG a\n\nIMG_0022.JPG b\n",
                 .out = "trip.txt:3: IMG_0002.JPG has no picture; nearest: IMG_0001.JPG\n"
                        "trip.txt:5: IMG_0022.JPG has no picture\n"
                        "trip.txt: IMG_0001.JPG has no caption; nearest: IMG_0002.JPG\n"
                        "trip.txt: IMG_0003.JPG has no caption; nearest: IMG_0002.JPG\n" +
                        counts(2, 2, 2, 2)},
        CheckRow{.name = "AJpegEndingIsNearestAndHinted",
                 .images = {"IMG_0001.JPG"},
                 .captions = "Trip\n\nimg_0001.jpeg Harbour\n",
                 .out = "trip.txt:3: img_0001.jpeg has no picture; nearest: IMG_0001.JPG; hint: "
                        ".jpeg files are not listed, only .jpg, .gif and .bmp\n"
                        "trip.txt: IMG_0001.JPG has no caption; nearest: img_0001.jpeg\n" +
                        counts(1, 1, 1, 1)},
        CheckRow{.name = "AnEndingThatIsNotListedIsHintedEvenWhereTheFileLies",
                 .images = {"IMG_0001.png", "IMG_0002.HEIC", "IMG_0009.JPG"},
                 .captions = "Trip\n\nIMG_0001.png a\n\nIMG_0002.HEIC b\n\nIMG_0009.JPG c\n\n"
                             "IMG_0003.raw d\n",
                 .out = "trip.txt:3: IMG_0001.png has no picture; hint: .png files are not "
                        "listed, only .jpg, .gif and .bmp\n"
                        "trip.txt:5: IMG_0002.HEIC has no picture; hint: .heic files are not "
                        "listed, only .jpg, .gif and .bmp\n"
                        "trip.txt:9: IMG_0003.raw has no picture; hint: only .jpg, .gif and .bmp "
                        "files are listed\n" +
                        counts(3, 4, 0, 1) + unlisted(2, ".png, .heic")},
        // A captioned picture whose ending is not listed is there: no slip of typing, even
        // beside a near name. Pictures not listed leave the status as the names make it.
        CheckRow{.name = "AnUnlistedPictureThatIsThereIsHintedBesideANearName",
                 .images = {"IMG_0001.jpeg", "IMG_0002.jpg"},
                 .captions = "Trip\n\nimg_0001.JPEG Harbour\n",
                 .out = "trip.txt:3: img_0001.JPEG has no picture; nearest: IMG_0002.jpg; hint: "
                        ".jpeg files are not listed, only .jpg, .gif and .bmp\n"
                        "trip.txt: IMG_0002.jpg has no caption; nearest: img_0001.JPEG\n" +
                        counts(1, 1, 1, 1) + unlisted(1, ".jpeg")},
        CheckRow{.name = "PicturesNotListedLeaveAMatchingFileAtZero",
                 .images = {"IMG_0001.JPG", "IMG_0002.png", "IMG_0003.webp", "IMG_0004.PNG"},
                 .captions = "Trip\n\nIMG_0001.JPG Harbour\n",
                 .out = counts(0, 1, 0, 1) + unlisted(3, ".png, .webp"),
                 .status = 0},
        CheckRow{.name = "ATabAfterTheNameIsHinted",
                 .images = {phone1},
                 .captions = "Trip\n\n" + phone1 + "\tHarbour at dawn\n",
                 .out = "trip.txt:3: " + phone1 + "?Harbour has no picture; nearest: " + phone1 +
                        "; hint: a tab follows " + phone1 + ", but only a blank ends a name\n" +
                        "trip.txt: " + phone1 + " has no caption; nearest: " + phone1 +
                        "?Harbour\n" + counts(1, 1, 1, 1)},
        CheckRow{.name = "AMissingBlankLineIsHinted",
                 .images = {"IMG_0001.JPG", "IMG_0002.JPG"},
                 .captions = "Trip\n\nIMG_0001.JPG Harbour\nimg_0002.jpg Boats\n",
                 .out = "trip.txt:4: img_0002.jpg begins a caption line; hint: a blank line "
                        "before it would start its entry\n"
                        "trip.txt: IMG_0002.JPG has no caption\n" +
                        counts(0, 1, 1, 2)},
        CheckRow{.name = "ANameInTheTitleLineIsHinted",
                 .images = {"IMG_0001.JPG", "IMG_0002.JPG"},
                 .captions = "IMG_0001.JPG Harbour\n\nIMG_0002.JPG Boats\n",
                 .out = "trip.txt:1: IMG_0001.JPG begins the title line; hint: the first line is "
                        "the album title\n"
                        "trip.txt: IMG_0001.JPG has no caption\n" +
                        counts(0, 1, 1, 2)},
        CheckRow{.name = "ControlBytesAreShownAsQuestionMarks",
                 .images = {"BAD\x1b[2J.JPG"},
                 .captions = "Trip\n\nIMG\x01\x7f.JPG Bell\a\n",
                 .out = "trip.txt:3: IMG??.JPG has no picture\n"
                        "trip.txt: BAD?[2J.JPG has no caption\n" +
                        counts(1, 1, 1, 1)},
        CheckRow{.name = "ANameTwiceMatchesTwice",
                 .images = {"IMG_0001.JPG"},
                 .captions = "Trip\n\nIMG_0001.JPG a\n\nimg_0001.jpg b\n",
                 .out = counts(0, 2, 0, 1),
                 .status = 0},
        // Lines the plain pages cut are said, in the file's order, without changing the
        // status; a line whose cut loses only blanks is not.
        CheckRow{.name = "LinesThePlainPagesCutAreSaid",
                 .images = {"IMG_0001.JPG"},
                 .captions = std::string(300, 'T') + "\r\n\r\nIMG_0001.JPG " +
                             std::string(282, 'c') + "\r\n" + std::string(255, 'd') +
                             std::string(40, ' ') + "\n" + std::string(254, 'e') + "\xC3\xA9\n",
                 .out = "trip.txt:1: 300 bytes; the plain pages cut it at 255\n"
                        "trip.txt:3: 295 bytes; the plain pages cut it at 255\n"
                        "trip.txt:5: 256 bytes; the plain pages cut it at 255\n" +
                        counts(0, 1, 0, 1),
                 .status = 0},
        CheckRow{.name = "AnEmptyCaptionFileNamesNoPicture",
                 .images = {"IMG_0001.JPG"},
                 .captions = "",
                 .out = "trip.txt: IMG_0001.JPG has no caption\n" + counts(0, 0, 1, 1)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CheckBounds, NamesBeyondTheFirst1000AreNotReconciledAndSaidSo) {
    ScratchDir dir;
    // One picture is enough: all the entries name it, so no name lacks a picture and the bound
    // alone decides the outcome.
    images({"IMG_0001.JPG"});
    put_file("trip.txt", CaptionFile("Trip", "\n")
                             .entries(1, 1003,
                                      [](int) {
                                          return Entry{"IMG_0001.JPG", "caption"};
                                      })
                             .text());
    const Outcome o = run({"--check", "trip"});
    EXPECT_EQ(o.out, "trip.txt:2003: IMG_0001.JPG and the names after it are beyond the first "
                     "1000, which a run reconciles\n"
                     "trip.txt: 0 of 1000 names without a picture, 0 of 1 picture without a "
                     "caption, 3 names beyond 1000 not reconciled\n");
    // The 1000 names compared all match, yet the status is 1: names left unreconciled are enough
    // to deny a 0.
    EXPECT_EQ(o.status, 1);
}

// Trouble that keeps the check from judging: exit status 2, a line on standard error that
// names the file or folder and the reason, nothing on standard output.
struct StopRow {
    const char *name = "";
    // Runs in the test itself before the folder is listed, and may be left empty. The prepare
    // function below is instead handed on to run.
    std::function<void()> setup = {};
    // Rows about trip.txt keep this default; the others replace the whole list.
    std::vector<std::string> args = {"--check", "trip"};
    // A function rather than a string, because several messages hold the current folder's path,
    // which is not known when the table is built. Every row must set it, as the test calls it
    // without a check.
    std::function<std::string()> err = {}; // what standard error must hold, once set up
    std::function<void()> prepare = {};
};

void PrintTo(const StopRow &r, std::ostream *os) {
    *os << r.name;
}

class CheckStops : public ::testing::TestWithParam<StopRow> {
  protected:
    ScratchDir dir;
};

TEST_P(CheckStops, ExitWith2AndSayWhy) {
    const StopRow &row = GetParam();
    // Calling an empty std::function throws, and rows such as NoRoot have nothing to set up.
    if (row.setup) row.setup();
    // Some rows have just taken the read permission from the folder, and this listing must still
    // succeed, or the iterator throws. Those rows thus need tests that run with the rights of a
    // privileged user, as do the changes of owner.
    const std::vector<std::string> before = folder();
    const Outcome o = run(row.args, row.prepare);
    EXPECT_EQ(o.status, 2);
    // The expected text is asked for after setup, so a row that changes folder in its setup gets
    // the path of the new one.
    EXPECT_EQ(o.err, row.err());
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.shown, "");
    // For the --init rows this also shows that no trip.txt, not even a partial one, stays behind.
    EXPECT_EQ(folder(), before);
}

// Gives the absolute path that messages about the folder show. Its value depends on when it is
// called, so the rows call it inside their err functions.
std::string here() {
    return std::filesystem::current_path().string();
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckStops,
    ::testing::Values(
        StopRow{.name = "CaptionFileMissing",
                .setup = [] { images({"IMG_0001.JPG"}); },
                .err = [] { return "snapleaf: trip.txt: No such file or directory\n"; }},
        // A control byte of the root could move the cursor or split the line: it shows as "?".
        StopRow{.name = "ControlBytesOfTheRootShownAsQuestionMarks",
                .setup = [] { images({"IMG_0001.JPG"}); },
                .args = {"--check", "tr\x1b[2Ji\x7fp"},
                .err = [] { return "snapleaf: tr?[2Ji?p.txt: No such file or directory\n"; }},
        StopRow{.name = "ControlBytesOfALinkOfAnotherUserShownAsQuestionMarks",
                .setup =
                    [] {
                        // The link's target exists and can be read, so the refusal rests on the
                        // link's owner. lchown changes the owner of the link itself; chown would
                        // follow it and change "secret".
                        put_file("secret", "T\n");
                        ::symlink("secret", "tr\nip.txt");
                        ::lchown("tr\nip.txt", 1501, 1501);
                    },
                .args = {"--check", "tr\nip"},
                .err = [] { return "snapleaf: tr?ip.txt: a link of another user, not used\n"; }},
        StopRow{.name = "CaptionFileUnreadable",
                .setup =
                    [] {
                        ::chmod(".", 0755);
                        // Mode 0 alone does not stop a privileged reader, hence become_nobody as
                        // the row's prepare. The folder is opened to others first, so that the
                        // file's own mode is what refuses the read.
                        put_file("trip.txt", "T\n");
                        ::chmod("trip.txt", 0);
                    },
                .err = [] { return "snapleaf: trip.txt: Permission denied\n"; },
                .prepare = become_nobody},
        // The FUSE device opens, and no read of it is allowed without a file system to serve.
        StopRow{.name = "CaptionFileFailsWhileRead",
                .setup = [] { device_node("/dev/fuse", "trip.txt"); },
                .err = [] { return "snapleaf: trip.txt: Operation not permitted\n"; }},
        // As in a run, a link another user planted is not read through.
        StopRow{.name = "CaptionFileIsALinkOfAnotherUser",
                .setup =
                    [] {
                        // A well-formed caption file as target: if the link were followed, the
                        // check would have findings to print, and the test for empty standard
                        // output would fail.
                        put_file("secret", "T\n\nIMG_0001.JPG a\n");
                        ::symlink("secret", "trip.txt");
                        ::lchown("trip.txt", 1501, 1501);
                    },
                .err = [] { return "snapleaf: trip.txt: a link of another user, not used\n"; }},
        StopRow{.name = "FolderCannotBeListed",
                .setup =
                    [] {
                        // The caption file is made readable for others, so that the run gets past
                        // it and the failure falls on the folder.
                        put_file("trip.txt", "T\n\nIMG_0001.JPG a\n");
                        ::chmod("trip.txt", 0644);
                        images({"IMG_0001.JPG"});
                        ::chmod(".", 0311); // found by name, not listed
                    },
                .err = [] { return "snapleaf: " + here() + ": Permission denied\n"; },
                .prepare = become_nobody},
        // A read of the folder that fails part-way is no listing: nothing is judged on it.
        StopRow{.name = "FolderReadFailsPartWay",
                .setup =
                    [] {
                        // The marker in the folder's name goes with preload_faults below. The test
                        // moves into this folder before writing files, so they land inside it and
                        // here() names it in the expected message.
                        const std::string marked = std::string("album.") + eio_marker;
                        ::mkdir(marked.c_str(), 0755);
                        ::chdir(marked.c_str());
                        put_file("trip.txt", "T\n\nIMG_0001.JPG a\n");
                        // Two of these have no caption, so judging a partial listing could print
                        // findings; standard output must stay empty instead.
                        images({"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"});
                    },
                .err = [] { return "snapleaf: " + here() + ": Input/output error\n"; },
                .prepare = preload_faults},
        StopRow{.name = "AThousandImagesAreMoreThanARunTakes",
                .setup =
                    [] {
                        // Exactly 1000 is the smallest number refused, as the message's "1000 or
                        // more" says; a smaller count here would no longer test the bound.
                        many_images(1000);
                        // Without a caption file the row could end with the message for a missing
                        // trip.txt instead of the one about the images.
                        put_file("trip.txt", "T\n");
                    },
                .err =
                    [] {
                        return "snapleaf: " + here() +
                               ": 1000 or more images, more than a run can take\n";
                    }},
        StopRow{.name = "NoRoot",
                .args = {"--check"},
                .err = [] { return "snapleaf: --check takes one root: snapleaf --check ROOT\n"; }},
        StopRow{.name = "ABlankRoot",
                .args = {"--init", "  "},
                .err = [] { return "snapleaf: --init takes one root: snapleaf --init ROOT\n"; }},
        StopRow{.name = "StandardOutputTakesNothing",
                .setup = [] { put_file("trip.txt", "T\n"); },
                .err = [] { return "snapleaf: standard output: No space left on device\n"; },
                .prepare = [] { ::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO); }},
        StopRow{.name = "InitInAFolderOfAThousandImagesWritesNothing",
                .setup = [] { many_images(1000); },
                .args = {"--init", "trip"},
                .err =
                    [] {
                        return "snapleaf: " + here() +
                               ": 1000 or more images, more than a run can take\n";
                    }},
        StopRow{.name = "InitOfAFolderThatCannotBeListedWritesNothing",
                .setup =
                    [] {
                        // Mode 0333 would still let a file be created, so the unchanged listing
                        // shows that --init gives up before it leaves one.
                        images({"IMG_0001.JPG"});
                        ::chmod(".", 0333); // may be written, not listed
                    },
                .args = {"--init", "trip"},
                .err = [] { return "snapleaf: " + here() + ": Permission denied\n"; },
                .prepare = become_nobody}),
    [](const auto &info) { return std::string(info.param.name); });

class Init : public ::testing::Test {
  protected:
    ScratchDir dir;
};

TEST_F(Init, NamesEveryListedImageAsSpeltInNameOrderAndLeavesOutWhatNoLineCanName) {
    // Of these, c.JPG, A.jpg, b.Gif and Z.bmp are listed, and with the folder OLD.JPG below they
    // make 5. The names with a blank, a line end or a leading Ctrl-Z are the 3 left out, x.png is
    // counted as not listed, and notes.txt is not mentioned at all.
    images({"c.JPG", "A.jpg", "b.Gif", "Z.bmp", "notes.txt", "x.png", "My pic.jpg", "Line\nend.jpg",
            "\x1aZ.jpg"});
    ASSERT_EQ(::mkdir("OLD.JPG", 0755), 0); // listed by a run, so by --init too
    std::vector<std::string> expected_folder = folder();
    expected_folder.emplace_back("trip.txt");
    // The new name is appended at the end but sorts before "x.png", so the list must be sorted
    // again to compare equal to folder().
    std::sort(expected_folder.begin(), expected_folder.end());
    const Outcome o = run({"--init", "trip"});
    // Leaving names out is reported on standard error but does not count as a failure.
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "trip.txt: 5 pictures listed, 3 left out; add a caption after each name\n"
                     "trip.txt: 1 picture not listed: .png; only .jpg, .gif and .bmp files are\n");
    const std::string left_out = ": left out: no caption line can name a file whose name ";
    // The messages come in name order too, and the control bytes in the names show as "?", which
    // keeps each message on one line.
    EXPECT_EQ(o.err, "snapleaf: ?Z.jpg" + left_out + "starts with Ctrl-Z; rename it\n" +
                         "snapleaf: Line?end.jpg" + left_out + "holds a line end; rename it\n" +
                         "snapleaf: My pic.jpg" + left_out + "holds a blank; rename it\n");
    EXPECT_EQ(o.shown, "");
    // Name order ignores case: plain byte order would put OLD.JPG and Z.bmp before b.Gif. The
    // names keep their own spelling, and a blank line after each makes the next one start an
    // entry.
    EXPECT_EQ(get_file("trip.txt"), "trip\n\nA.jpg\n\nb.Gif\n\nc.JPG\n\nOLD.JPG\n\nZ.bmp\n\n");
    EXPECT_EQ(folder(), expected_folder); // no report, no page
}

TEST_F(Init, ARootWithALineEndGivesOneTitleLine) {
    images({"IMG_0001.JPG"});
    EXPECT_EQ(run({"--init", "tr\nip"}).status, 0);
    // The file name keeps the line end of the root, but the title shows "?" for it. A real line
    // end there would push "ip" onto a second line, outside the title.
    EXPECT_EQ(get_file("tr\nip.txt"), "tr?ip\n\nIMG_0001.JPG\n\n");
}

TEST_F(Init, AFolderWithoutImagesGetsATitleAlone) {
    // Blanks around the root are dropped, from the file name as well as from the title.
    const Outcome o = run({"--init", "  trip  "});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "trip.txt: 0 pictures listed: no *.jpg, *.gif or *.bmp file in this folder\n");
    EXPECT_EQ(get_file("trip.txt"), "trip\n\n");
}

// Each file of a picture kind that is not listed counts, whatever the case of its ending
// and hidden or not; folders and other endings do not. The endings come in a fixed order.
TEST_F(Init, CountsThePicturesOfKindsItDoesNotListAndNamesTheirEndings) {
    // The five counted are a.PNG, b.jpeg, c.png, .d.Tiff and e.jpe. Both .png files share one
    // ending, so four endings are named. f.webp.txt ends in .txt, and .svg is not among the kinds
    // counted.
    images({"a.PNG", "b.jpeg", "c.png", ".d.Tiff", "e.jpe", "f.webp.txt", "g.jpg", "h.svg"});
    ASSERT_EQ(::mkdir("OLD.avif", 0755), 0);
    // A pipe with a picture's ending is no regular file and is not counted. The rule is stricter
    // than for listed endings, where even a folder such as OLD.JPG gets a line.
    ASSERT_EQ(::mkfifo("pipe.heic", 0644), 0);
    const Outcome o = run({"--init", "trip"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "trip.txt: 1 picture listed; add a caption after each name\n"
                     "trip.txt: 5 pictures not listed: .jpeg, .jpe, .png, .tiff; only .jpg, .gif "
                     "and .bmp files are\n");
}

TEST_F(Init, AFolderOfUnlistedPicturesAloneSaysSo) {
    images({"IMG_0001.HEIC"});
    const Outcome o = run({"--init", "trip"});
    EXPECT_EQ(o.status, 0);
    // Both lines appear: the first speaks of listed kinds alone, and the second tells the user why
    // a folder with pictures gave an empty list.
    EXPECT_EQ(o.out, "trip.txt: 0 pictures listed: no *.jpg, *.gif or *.bmp file in this folder\n"
                     "trip.txt: 1 picture not listed: .heic; only .jpg, .gif and .bmp files are\n");
}

// Whatever bears the name, a file or a link to nowhere, is left exactly as it is.
TEST_F(Init, NeverReplacesOrWritesThroughWhatIsThere) {
    images({"IMG_0001.JPG"});
    put_file("trip.txt", "My own captions\n");
    // The link's target does not exist, so opening away.txt to create it in the ordinary way would
    // follow the link and make nowhere.txt.
    ASSERT_EQ(::symlink("nowhere.txt", "away.txt"), 0);
    for (const char *root : {"trip", "away"}) {
        const Outcome o = run({"--init", root});
        // An existing file gives 1, unlike the 2 for trouble such as a folder that cannot be read.
        EXPECT_EQ(o.status, 1) << root;
        EXPECT_EQ(o.out, "") << root;
        EXPECT_EQ(o.err, "snapleaf: " + std::string(root) +
                             ".txt: exists already, and is left "
                             "as it is\n");
    }
    EXPECT_EQ(get_file("trip.txt"), "My own captions\n");
    // The link itself is read, not what it points to, so a link replaced by a file would be
    // noticed.
    EXPECT_EQ(std::filesystem::read_symlink("away.txt"), "nowhere.txt");
    EXPECT_FALSE(exists("nowhere.txt"));
}

TEST_F(Init, AFileThatCannotBeWrittenWholeIsRemovedAgain) {
    // Each entry takes 15 bytes, a 13-byte name and two line ends, so 20 of them and the 6 bytes
    // of "trip" and its blank line make 306, well past the limit of 100 set below.
    many_images(20); // some 300 bytes of captions
    const Outcome o = run({"--init", "trip"}, [] {
        // Soft and hard limit, in bytes. A write that crosses it can still store the first 100
        // bytes, so a partial file may exist when the error comes.
        const rlimit small{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "snapleaf: trip.txt: File too large\n");
    EXPECT_EQ(o.out, "");
    // The partial file has to go: if it stayed, a second --init would refuse to replace it.
    EXPECT_FALSE(exists("trip.txt"));
}

// The way a user goes: --init, the captions typed in, --check passing, and the run agreeing.
TEST_F(Init, ThenCheckPassesAndTheRunReconcilesEverything) {
    const std::vector<std::string> photos{"IMG_20240612_081530.jpg", "IMG_20240612_081547.jpg",
                                          "IMG_20240613_170210.jpg", "PXL_20240614_093012.jpg"};
    images(photos);
    const PlainRun init = run_plain(".", {"--init", "trip"}, "", true);
    EXPECT_EQ(init.status, 0) << init.out;
    const PlainRun check = run_plain(".", {"--check", "trip"}, "", true);
    EXPECT_EQ(check.status, 0) << check.out;
    // The file passes as --init wrote it: names without captions already match their pictures.
    EXPECT_EQ(check.out, counts(0, 4, 0, 4));
    // A caption after each name, as the user adds them.
    std::string captions = get_file("trip.txt");
    for (const auto &p : photos) {
        // Searching for the name with its line end finds the name alone on its line, as --init
        // writes it.
        const std::size_t at = captions.find(p + "\n");
        ASSERT_NE(at, std::string::npos) << p;
        // The text goes between the name and its line end, which then ends the second caption
        // line. The blank line after the entry stays, so the next name still starts an entry of
        // its own.
        captions.insert(at + p.size(), " Taken on the trip\nwith a second line");
    }
    put_file("trip.txt", captions);
    EXPECT_EQ(run({"--check", "trip"}).status, 0);
    // No option this time: the root alone starts the ordinary run, on the same caption file that
    // --check has just passed.
    PtyRun album(".", {"trip"});
    EXPECT_EQ(album.finish(), 0);
    EXPECT_THAT(album.shown(), HasSubstr("\r\nTotal of 0 unreconciled filenames\r\n"));
    // With nothing unreconciled, the run must leave no missing.txt, while the album's first page
    // must be there.
    EXPECT_FALSE(exists("missing.txt"));
    EXPECT_TRUE(exists("trip.htm"));
}

} // namespace
