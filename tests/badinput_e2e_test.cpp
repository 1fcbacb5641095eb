// Bad input and faults: each row sets up a folder, runs the real program, types ahead what a
// person would answer, and says what must be true afterwards.
#include "host/base/doscodes.h"
#include "tests/captionfile.h"
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/missingreport.h"
#include "tests/pagemarkup.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

namespace dos = host::dos;

// Picks the branch in EndsAsItShould: terminal runs the program through PtyRun, the other two
// through run_plain, which is told to close standard input for closed alone.
enum class How {
    terminal, // under a pseudo-terminal, the keys typed ahead
    no_tty,   // no terminal at all, standard input holding the keys
    closed,   // no terminal, standard input closed
};

// One case of the table. The rows name the members they set, and C++ wants such initialisers in
// declaration order, so a new member's place here decides where the rows may mention it. A member
// left out keeps its default, which stands for a plain run on trip that exits with 0.
struct Row {
    const char *name = "";
    std::function<void()> setup = {};
    // An empty list starts the program without a root, so it asks for one.
    std::vector<std::string> args = {"trip"};
    std::string keys = {}; // typed ahead, or standard input's bytes
    int status = 0;        // the exit status
    // Must be set in every row: the test calls it without looking, and calling an empty
    // std::function throws. setup, by contrast, may stay empty.
    std::function<void(const std::string &shown)> after = {};
    How how = How::terminal;
    // Reaches the child through PtyRun alone; a row with no_tty or closed would have it ignored.
    std::function<void()> prepare = {}; // in the child before the program starts
    // Applied after setup has run, so setup can still create files in a folder that is read-only
    // for the program.
    mode_t dir_mode = 0;                // the folder's mode for the run, 0 to leave it
    bool unsanitized = false;           // needs a program without sanitizer runtimes
};

#ifdef __SANITIZE_ADDRESS__
// Follows how this test itself is compiled, and stands for the program's build as well.
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// A literal with NUL bytes in it, whole.
template <std::size_t N> std::string bytes(const char (&s)[N]) {
    // N counts the NUL that ends the literal, so N - 1 drops that one and keeps those inside.
    // Building the string from the bare pointer would stop at the first NUL.
    return std::string(s, N - 1);
}

// The screen's end: the I/O error report for error number n that concerns cause.
auto ends_with_io_error(int n, const std::string &cause) {
    // The $ ties the report to the very end of the output, so a program that went on writing after
    // the error fails the match. io_error_report yields a regular expression, which is why plain
    // text put beside it elsewhere goes through literal().
    return ContainsRegex(io_error_report(n, cause) + "$");
}

const std::string long_name(100000, 'n');

// Carriage returns, since that is what a terminal's Enter key sends. Typing more of them than
// there are pauses does no harm: the rest stay unread.
const std::string enter(8, '\r'); // answers every pause that may come

std::vector<Row> rows() {
    return {
        // Caption files. The line rules themselves (a Ctrl-Z at a line's start, the cut at 255
        // bytes) are the text file's tests'; these rows show what a whole run makes of them.
        {.name = "EmptyCaptionFileGivesAnEmptyAlbum",
         .setup = [] { put_file("trip.txt", ""); },
         .after =
             [](const std::string &) {
                 // With no first line the title is empty, yet the page is still written and the
                 // closing page still follows it.
                 EXPECT_THAT(get_file("trip.htm"), HasSubstr("<H2></H2>\r\n<BR><BR>"));
                 EXPECT_THAT(get_file("trip2.htm"), HasSubstr("<H2>last file</H2>"));
                 EXPECT_FALSE(exists("missing.txt"));
             }},
        // Nothing to reconcile: no pause and no report, the album's one page (whose empty list
        // the album pass's tests show) and its closing page.
        {.name = "TitleOnlyAsksNothingAndWritesAnEmptyAlbum",
         .setup = [] { put_file("trip.txt", "Only a title"); },
         .after =
             [](const std::string &shown) {
                 // Matching the end of the output also shows that no pause came: after the totals
                 // there is nothing but the page's name.
                 EXPECT_THAT(shown, EndsWith("0 File names in caption file\r\n"
                                             "   Total of 0 files not found\r\n\r\n"
                                             "Total of 0 unreconciled filenames\r\ntrip.htm \r\n"));
                 // The report file is made early in a run and is gone after one that had nothing
                 // to report. The rows where writing the first page fails still find it.
                 EXPECT_FALSE(exists("missing.txt"));
                 EXPECT_THAT(get_file("trip2.htm"), HasSubstr("<H2>last file</H2>"));
                 EXPECT_FALSE(exists("trip3.htm"));
             }},
        {.name = "BinaryBytesAndNulPassThrough",
         .setup = [] { put_file("trip.txt", bytes("T\n\n\x01\x02\xfe\0b.jpg \0cap\n")); },
         .keys = enter,
         .after =
             [](const std::string &) {
                 // The same bytes appear twice: in the link the unprintable and high ones are
                 // written as % and two hexadecimal digits, so NUL becomes %00, while the visible
                 // text keeps them raw. bytes() is needed here too, or the expected text would end
                 // at its first NUL.
                 EXPECT_THAT(
                     get_file("trip.htm"),
                     HasSubstr(bytes("%01%02%FE%00b.jpg\"><BR>\x01\x02\xfe\0b.jpg \0cap\r\n")));
                 // The report puts ? for the control bytes 1, 2 and 0, leaves the high byte FE as
                 // it is and turns the letters into capitals.
                 EXPECT_THAT(get_file("missing.txt"), HasSubstr("??\xfe?B.JPG Not found\r\n"));
             }},
        {.name = "HighBytesPassThrough",
         .setup = [] { put_file("trip.txt", "T\n\n\xe9t\xe9.jpg caf\xe9 \xff\n"); },
         .keys = enter,
         .after =
             [](const std::string &) {
                 EXPECT_THAT(get_file("trip.htm"),
                             HasSubstr("%E9t%E9.jpg\"><BR>\xe9t\xe9.jpg caf\xe9 \xff\r\n"));
                 // Only the ASCII letters are raised: t becomes T, while the byte E9 stays E9 and
                 // is not taken for a letter of some character set.
                 EXPECT_THAT(get_file("missing.txt"), HasSubstr("\xe9T\xe9.JPG Not found"));
             }},
        // A name line far longer than any read: both passes take its first 255 bytes as the
        // name, the rest is no caption, and the entries after it are read as ever.
        {.name = "ALongNameLineIsCutAt255InThePageAndTheReport",
         .setup = [] { put_file("trip.txt", "T\n\n" + long_name + " cap\n\nlast.jpg x\n"); },
         .keys = enter,
         .after =
             [](const std::string &) {
                 const std::string page = get_file("trip.htm");
                 // The line is 100000 letters and then " cap". After the cut, link and visible
                 // text are the same 255 letters, and no caption follows because " cap" lay far
                 // beyond the cut.
                 EXPECT_THAT(page, HasSubstr("\r\n" + std::string(255, 'n') + "\"><BR>" +
                                             std::string(255, 'n') + "\r\n<BR><BR></LI>"));
                 EXPECT_THAT(page, Not(HasSubstr(std::string(256, 'n'))));
                 EXPECT_THAT(page, HasSubstr("last.jpg\"><BR>last.jpg x"));
                 // The first list holds images that have no caption, the second caption names that
                 // have no image. The second name shows that reading found its place again after
                 // the overlong line.
                 EXPECT_EQ(get_file("missing.txt"),
                           missing_report({}, {std::string(255, 'N'), "LAST.JPG"}));
             }},
        {.name = "CrOnlyIsOneLine",
         .setup = [] { put_file("trip.txt", "T\rA.JPG a\r\rB.JPG b\r"); },
         .after =
             [](const std::string &) {
                 // A line ends at LF; a CR counts as part of the line end just before an LF. This
                 // file has no LF, so the whole of it is the title, with its CRs kept, and there
                 // are no entries to report.
                 EXPECT_THAT(get_file("trip.htm"), HasSubstr("<H2>T\rA.JPG a\r\rB.JPG b\r</H2>"));
                 EXPECT_THAT(get_file("trip.htm"), HasSubstr("<UL>\r\n</UL>"));
             }},
        {.name = "MixedLineEndsAllEndLines",
         .setup = [] { put_file("trip.txt", "T\r\n\nA.JPG a\r\nmore\n\r\nB.JPG\n"); },
         .keys = enter,
         .after =
             [](const std::string &) {
                 // The CR before each LF is dropped, so the line holding just CR LF counts as
                 // empty and closes the first entry. Were the CR kept, B.JPG would be one more
                 // caption line of A.JPG.
                 EXPECT_THAT(get_file("trip.htm"), HasSubstr(item("A.JPG", "A.JPG a") + "more\r\n" +
                                                             std::string(item_end)));
                 EXPECT_THAT(get_file("missing.txt"),
                             HasSubstr("A.JPG Not found\r\nB.JPG Not found\r\n"));
             }},
        {.name = "CtrlZAtALineStartEndsTheCaptions",
         .setup =
             [] {
                 // The literal is split because B is a hexadecimal digit: written in one piece,
                 // \x1aB would be read as a single, longer escape. The Z after the first \x1a is
                 // no such digit and needs no split.
                 put_file("trip.txt", "T\n\nA.JPG a\x1aZ\n\n\x1a"
                                      "B.JPG b\n");
             },
         .keys = enter,
         .after =
             [](const std::string &shown) {
                 // The Ctrl-Z inside the line of A.JPG is ordinary text and reaches the page; the
                 // one that starts a line hides B.JPG from both the count and the album.
                 EXPECT_THAT(shown, HasSubstr("1 File names in caption file\r\n"));
                 EXPECT_THAT(get_file("trip.htm"), HasSubstr("A.JPG a\x1aZ\r\n<BR><BR></LI>"));
                 EXPECT_THAT(get_file("trip.htm"), Not(HasSubstr("B.JPG")));
                 EXPECT_EQ(get_file("missing.txt"), missing_report({}, {"A.JPG"}));
             }},
        // A Ctrl-Z as the very first byte ends the file before its title: an empty album.
        {.name = "CtrlZAsTheFirstByteEndsTheFileBeforeTheTitle",
         .setup =
             [] {
                 put_file("trip.txt", "\x1aTrip\n\nA.JPG a\n");
                 put_file("A.JPG", "");
             },
         .keys = enter,
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("0 File names in caption file"));
                 EXPECT_THAT(get_file("trip.htm"), HasSubstr("<H2></H2>\r\n"));
                 EXPECT_THAT(get_file("trip.htm"), Not(HasSubstr("A.JPG")));
                 // Here the image exists and its caption was never read, so A.JPG is listed as an
                 // image without a caption. The wording is the same as for a caption without an
                 // image.
                 EXPECT_THAT(get_file("missing.txt"), HasSubstr("A.JPG Not found"));
             }},
        {.name = "HundredThousandEntriesAllGetPages",
         .setup =
             [] {
                 put_file(
                     "trip.txt",
                     CaptionFile("Title")
                         .entries(1, 100000,
                                  [](int i) {
                                      return Entry{"P" + std::to_string(i) + ".JPG", "caption"};
                                  })
                         .text());
             },
         .keys = enter,
         .after =
             [](const std::string &shown) {
                 // Reconciling stops at 1000 names while the album goes on: 100000 - 1000 = 99000
                 // names are left out of the comparison, but each still gets its place on a page.
                 EXPECT_THAT(shown, HasSubstr("WARNING -- 99000 more file names in caption file "
                                              "beyond 1000 are not reconciled\r\n0 Image files"));
                 // Ten entries go on a page, so entry 100000 is the last one of page 100000 / 10 =
                 // 10000, and the closing page takes the next number, 10001.
                 EXPECT_THAT(get_file("trip10000.htm"), HasSubstr("P100000.JPG"));
                 EXPECT_THAT(get_file("trip10001.htm"), HasSubstr("<H2>last file</H2>"));
                 EXPECT_THAT(shown, HasSubstr("trip9999.htm trip10000.htm "));
             }},
        {.name = "SingleCharacterLineIsAName",
         .setup = [] { put_file("trip.txt", "T\n\nx\n"); },
         .keys = enter,
         .after =
             [](const std::string &) {
                 EXPECT_THAT(get_file("trip.htm"), HasSubstr("\r\nx\"><BR>x\r\n"));
             }},
        // Root names.
        {.name = "RootOfOneCharacterNamesThePages",
         .setup = [] { put_file("a.txt", "T\n"); },
         .args = {"a"},
         .after = [](const std::string &) { EXPECT_TRUE(exists("a.htm") && exists("a2.htm")); }},
        {.name = "RootOfTwelveIsKeptWhole",
         .setup = [] { put_file("abcdefghijkl.txt", "T\n"); },
         .args = {"abcdefghijkl"},
         .after = [](const std::string &) { EXPECT_TRUE(exists("abcdefghijkl2.htm")); }},
        {.name = "RootOfThirteenIsCutForPages",
         .setup = [] { put_file("abcdefghijklm.txt", "T\n"); },
         .args = {"abcdefghijklm"},
         .after =
             [](const std::string &) {
                 // The caption file is looked up under all 13 letters, but page names use the
                 // first 12, so the m is missing from both pages.
                 EXPECT_TRUE(exists("abcdefghijkl.htm") && exists("abcdefghijkl2.htm"));
             }},
        // The caption file's name is the whole root and ".txt", however long.
        {.name = "RootOf251NamesTheLongestFile",
         .setup = [] { put_file(std::string(251, 'r') + ".txt", "T\n"); },
         .args = {std::string(251, 'r')},
         .after =
             [](const std::string &shown) {
                 // 251 letters and the four of ".txt" make 255, the longest file name the usual
                 // Linux file systems take. The program must neither cut it nor refuse it.
                 EXPECT_THAT(shown, HasSubstr("File : " + std::string(251, 'r') +
                                              ".txt OPEN FOR INPUT\r\n"));
                 EXPECT_TRUE(exists(std::string(12, 'r') + ".htm"));
             }},
        {.name = "LongRootWithAFolderPartIsReadWhole",
         .setup =
             [] {
                 ::mkdir("sub", 0755);
                 put_file("sub/" + std::string(251, 'r') + ".txt", "T\n");
             },
         .args = {"sub/" + std::string(251, 'r')},
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("File : sub/" + std::string(251, 'r') +
                                              ".txt OPEN FOR INPUT"));
                 // The folder part is dropped before the cut to 12, and the pages land in the
                 // folder the program runs in. Cutting first would have left "sub/" and eight
                 // letters.
                 EXPECT_TRUE(exists(std::string(12, 'r') + "2.htm"));
             }},
        // Longer than a string of the design holds: the folder parts are read whole too.
        {.name = "RootOfMoreThan255WithFolderPartsIsReadWhole",
         .setup =
             [] {
                 ::mkdir("sub", 0755);
                 ::mkdir(("sub/" + std::string(200, 's')).c_str(), 0755);
                 // The path comes to 4 + 200 + 1 + 251 + 4 = 460 bytes, while each single part
                 // stays within the system's limit of 255.
                 put_file("sub/" + std::string(200, 's') + "/" + std::string(251, 'r') + ".txt",
                          "Title\n\nIMG_0001.JPG Harbour\n");
                 put_file("IMG_0001.JPG", "");
             },
         .args = {"sub/" + std::string(200, 's') + "/" + std::string(251, 'r')},
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("File : sub/" + std::string(200, 's') + "/" +
                                              std::string(251, 'r') + ".txt OPEN FOR INPUT"));
                 EXPECT_THAT(get_file(std::string(12, 'r') + ".htm"), HasSubstr("Harbour"));
                 // Proof that the caption was matched with its image: a wrong or shortened read
                 // would have left something to report.
                 EXPECT_FALSE(exists("missing.txt"));
             }},
        {.name = "RootTooLongForTheSystemIsTheErrorOfItsOpen",
         .args = {std::string(252, 'r')},
         .status = dos::path_not_found,
         .after =
             [](const std::string &shown) {
                 // 252 letters and ".txt" make 256, one more than a file name may have. The system
                 // refuses the open, and that is reported as an I/O error, not as a file that does
                 // not exist. The match covers the whole output, so the banner comes first and
                 // nothing else is shown.
                 EXPECT_THAT(shown, MatchesRegex(literal(banner) +
                                                 io_error_report(dos::path_not_found,
                                                                 std::string(252, 'r') +
                                                                     ".txt: File name too long")));
                 EXPECT_EQ(get_file("missing.txt"), "");
             }},
        {.name = "AbsentFolderPartFindsNoFile",
         .args = {"nodir/trip"},
         .after =
             [](const std::string &shown) {
                 // A missing folder is treated like a missing file: the plain message with the
                 // system's reason after it, and exit status 0, where the over-long root above
                 // ends with an error number.
                 EXPECT_EQ(shown, banner +
                                      "\aERROR -- file does not exist\r\n"
                                      "snapleaf: nodir/trip.txt: No such file or directory\r\n");
                 EXPECT_TRUE(exists("missing.txt"));
             }},
        {.name = "OddNamesAreListedAndReported",
         .setup =
             [] {
                 for (const char *f :
                      {"my photo.jpg", "tab\there.jpg", "\xe9t\xe9.jpg", "bell\a.gif"})
                     put_file(f, "");
                 put_file("trip.txt", "T\n");
             },
         .keys = enter,
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("3 JPG files\r\n1 GIF files\r\n"));
                 // The names are expected in byte order, whatever order the folder yields them in,
                 // so the one starting with E9 comes after the ASCII ones. Tab and bell become ?,
                 // and the space stays.
                 EXPECT_EQ(get_file("missing.txt"),
                           missing_report(
                               {"BELL?.GIF", "MY PHOTO.JPG", "TAB?HERE.JPG", "\xe9T\xe9.JPG"}, {}));
             }},
        {.name = "DanglingLinkIsNoImage",
         .setup =
             [] {
                 ::symlink("gone.jpg", "x.jpg");
                 put_file("trip.txt", "T\n\nx.jpg the lost one\n");
             },
         .keys = enter,
         .after =
             [](const std::string &shown) {
                 // The link's name ends in .jpg, but nothing stands behind it. It is not counted
                 // as an image, so its caption is reported like that of any absent file.
                 EXPECT_THAT(shown, HasSubstr("0 JPG files"));
                 EXPECT_THAT(get_file("missing.txt"), HasSubstr("X.JPG Not found"));
             }},
        // Faults.
        {.name = "FullDiskForTheReportIsAnIoErrorBeforeThePause",
         .setup =
             [] {
                 // /dev/full accepts the open and fails each write with "No space left on device",
                 // which brings on the error without filling a disk. As missing.txt now exists,
                 // the program first asks whether to overwrite it, hence the y in front of the
                 // keys.
                 device_node("/dev/full", "missing.txt");
                 put_file("trip.txt", "T\n\nA.JPG a\n");
             },
         .keys = "y" + enter,
         .status = dos::write_fault,
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, ends_with_io_error(dos::write_fault,
                                                       "missing.txt: No space left on device"));
                 // The report has to be written out before the pause; otherwise the user would be
                 // asked to go on while the failure was still hidden in a buffer.
                 EXPECT_THAT(shown, Not(HasSubstr("Hit [Enter]")));
                 EXPECT_FALSE(exists("trip.htm"));
             }},
        {.name = "FullDiskForAPageIsAnIoError",
         .setup =
             [] {
                 device_node("/dev/full", "trip.htm");
                 put_file("trip.txt", "T\n");
             },
         .status = dos::write_fault,
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, ends_with_io_error(dos::write_fault,
                                                       "trip.htm: No space left on device"));
                 // The run ends before the point where a report with nothing in it would be
                 // removed.
                 EXPECT_TRUE(exists("missing.txt"));
             }},
        {.name = "ReadOnlyFolderIsAnIoError",
         .setup = [] { put_file("trip.txt", "T\n"); },
         .status = dos::access_denied,
         .after =
             [](const std::string &shown) {
                 // Mode 0555 lets the program list and read the folder but create nothing in it.
                 // The child gives up root first, since root may write there whatever the mode
                 // says.
                 EXPECT_THAT(shown, ends_with_io_error(dos::access_denied,
                                                       "missing.txt: Permission denied"));
                 EXPECT_FALSE(exists("missing.txt"));
                 EXPECT_EQ(get_file("trip.txt"), "T\n");
             },
         .prepare = become_nobody,
         .dir_mode = 0555},
        {.name = "FolderInThePagesPlaceIsAnIoError",
         .setup =
             [] {
                 ::mkdir("trip.htm", 0755);
                 put_file("trip.txt", "T\n");
             },
         .status = dos::access_denied,
         .after =
             [](const std::string &shown) {
                 // The system's own reason stays in the message, while the exit status is the same
                 // access-denied code as in the read-only folder.
                 EXPECT_THAT(shown,
                             ends_with_io_error(dos::access_denied, "trip.htm: Is a directory"));
                 EXPECT_TRUE(exists("missing.txt"));
             }},
        {.name = "TooManyOpenFilesIsAnIoError",
         .setup = [] { put_file("trip.txt", "T\n"); },
         .keys = enter,
         .status = dos::too_many_open_files,
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, ends_with_io_error(dos::too_many_open_files,
                                                       "trip.htm: Too many open files"));
                 EXPECT_TRUE(exists("missing.txt"));
             },
         .prepare =
             [] {
                 // Only what the program opens counts: the terminal, the report, the captions.
                 ::close_range(3, ~0U, 0);
                 // The limit is one above the highest descriptor allowed, so 6 permits 0 to 5.
                 // Standard streams take 0 to 2, the terminal, report and captions 3 to 5, and
                 // opening the page is the first to fail.
                 const rlimit few{6, 6};
                 ::setrlimit(RLIMIT_NOFILE, &few);
             },
         .unsanitized = true},
        // No descriptor left for the caption file: that is no missing file.
        {.name = "TooManyOpenFilesForTheCaptionsIsAnIoError",
         .setup = [] { put_file("trip.txt", "T\n"); },
         .status = dos::too_many_open_files,
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, ends_with_io_error(dos::too_many_open_files,
                                                       "trip.txt: Too many open files"));
                 EXPECT_EQ(get_file("missing.txt"), "");
             },
         .prepare =
             [] {
                 ::close_range(3, ~0U, 0);
                 // One fewer than in the row above: terminal and report take 3 and 4, and the
                 // caption file finds no number left.
                 const rlimit few{5, 5};
                 ::setrlimit(RLIMIT_NOFILE, &few);
             },
         .unsanitized = true},
        // No terminal at all, as from cron.
        {.name = "NoTerminalPauseTakesEnter",
         .setup = [] { put_file("trip.txt", "T\n\nA.JPG a\n"); },
         .after =
             [](const std::string &shown) {
                 // With standard input closed the pause meets the end of input at once and takes
                 // it for Enter, so an unattended run goes on to the pages and does not hang.
                 EXPECT_THAT(shown, HasSubstr("Hit [Enter] to continue\r\ntrip.htm "));
                 EXPECT_TRUE(exists("trip2.htm"));
                 EXPECT_THAT(get_file("missing.txt"), HasSubstr("A.JPG Not found"));
             },
         .how = How::closed},
        {.name = "NoTerminalGuardTakesNo",
         .setup =
             [] {
                 put_file("trip.txt", "T\n");
                 put_file("missing.txt", "old");
             },
         .after =
             [](const std::string &shown) {
                 // End of input takes the default answer, N. Declining is a normal end with status
                 // 0, and comparing the whole output shows that nothing was opened after it.
                 EXPECT_EQ(shown, banner + "Missing.txt EXISTS -- Overwrite ([cr]=N) \aStopping "
                                           "-- do not want to overwrite file\r\n");
                 EXPECT_EQ(get_file("missing.txt"), "old");
             },
         .how = How::closed},
        {.name = "NoTerminalGuardTakesALineEndAsEnter",
         .setup =
             [] {
                 put_file("trip.txt", "T\n");
                 put_file("missing.txt", "old");
             },
         .keys = "\n",
         .after =
             [](const std::string &shown) {
                 // Input from a file or pipe ends its lines with LF where a terminal's Enter key
                 // sends CR; the guard has to take either for an empty answer.
                 EXPECT_THAT(shown, HasSubstr("\aStopping -- do not want to overwrite file\r\n"));
                 EXPECT_EQ(get_file("missing.txt"), "old");
             },
         .how = How::no_tty},
        {.name = "NoTerminalPromptTakesAnEmptyRoot",
         .args = {},
         .after =
             [](const std::string &shown) {
                 // No argument and no input leave the root empty, which ends as a missing file
                 // with status 0. The prompt must not ask again, as no answer could ever come.
                 EXPECT_THAT(shown,
                             HasSubstr("Root for file name =\r\n\aERROR -- file does not exist"));
             },
         .how = How::closed},
        {.name = "NoTerminalAnswersFromInput",
         .setup = [] { put_file("trip.txt", "T\n"); },
         .args = {},
         .keys = "trip\n",
         .after =
             [](const std::string &shown) {
                 // There is no terminal to echo the answer, so the "trip" after the prompt is
                 // written by the program itself.
                 EXPECT_THAT(shown, HasSubstr("Root for file name =trip\r\n"
                                              "File : trip.txt OPEN FOR INPUT"));
                 EXPECT_TRUE(exists("trip.htm"));
             },
         .how = How::no_tty},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in Row's namespace. Without
// it a failing case would be described by the raw bytes of its Row.
void PrintTo(const Row &row, std::ostream *os) {
    *os << row.name;
}

class BadInputE2E : public ::testing::TestWithParam<Row> {
  protected:
    // A new folder for each case. The setups call ::mkdir and ::symlink with relative names, so
    // they count on this folder being the current one while dir lives.
    ScratchDir dir;
};

TEST_P(BadInputE2E, EndsAsItShould) {
    const Row &row = GetParam();
    // Comes before any setup: the descriptor limits in these rows are counted exactly, and a
    // runtime that opens descriptors of its own would shift the failure to another file.
    if (row.unsanitized && sanitized)
        GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
    if (row.setup) row.setup();
    if (row.dir_mode != 0) ::chmod(dir.path().c_str(), row.dir_mode);
    std::string shown;
    // A value that no row expects, so a status that was never filled in cannot pass.
    int status = -1;
    if (row.how == How::terminal) {
        PtyRun run(dir.path(), row.args, row.prepare);
        // The keys are sent without waiting for a prompt. The program must therefore keep what was
        // typed ahead when it changes the terminal's mode.
        run.type(row.keys);
        status = run.finish(60000);
        shown = run.shown();
    } else {
        const PlainRun run = run_plain(dir.path(), row.args, row.keys, row.how == How::closed);
        status = run.status;
        shown = run.out;
    }
    // Does not stop the test, so the row's own checks still run and show what else differs. The
    // output is cut to 2000 bytes because the largest row prints thousands of page names.
    EXPECT_EQ(status, row.status) << shown.substr(0, 2000);
    row.after(shown);
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, BadInputE2E, ::testing::ValuesIn(rows()),
                         [](const auto &info) { return std::string(info.param.name); });

// Signals under a prompt or a wait: the program ends at once, the terminal is as it was.
struct SignalRow {
    const char *name = "";
    std::vector<std::string> args = {"trip"};
    const char *wait_for = ""; // the prompt or wait at which the signal comes
    const char *keys = "";     // typed first, to get there
    // The two ways differ: a typed Ctrl-C becomes SIGINT in the terminal driver, which also checks
    // that the program's terminal mode left that key working, while a number here is sent to the
    // program directly.
    int signal = 0;            // sent as a signal, or 0 to type Ctrl-C
    int images = 0;            // image files put in the folder: 1000 overflow the listing
};

void PrintTo(const SignalRow &row, std::ostream *os) {
    *os << row.name;
}

class SignalE2E : public ::testing::TestWithParam<SignalRow> {
  protected:
    ScratchDir dir;
};

TEST_P(SignalE2E, EndsAtOnceAndRestoresTheTerminal) {
    const SignalRow &row = GetParam();
    // A caption without its image makes sure there is something to report, so the run reaches the
    // pause.
    put_file("trip.txt", "T\n\nA.JPG a\n");
    // An existing report brings up the overwrite question. The rows that wait for something later
    // answer it with y.
    put_file("missing.txt", "old");
    for (int i = 1; i <= row.images; ++i)
        put_file("F" + std::to_string(i) + ".JPG", "");
    PtyRun run(dir.path(), row.args);
    run.type(row.keys);
    // The signal must come after the prompt is up: sent sooner, it could strike before the program
    // had changed the terminal, and the checks below would prove nothing.
    ASSERT_TRUE(run.wait_for(row.wait_for)) << run.shown();
    if (row.signal == 0)
        run.type("\x03");
    else
        run.send_signal(row.signal);
    const int sig = row.signal == 0 ? SIGINT : row.signal;
    // The shell's way of stating an end by signal: 130 for SIGINT, 129 for SIGHUP and 143 for
    // SIGTERM.
    EXPECT_EQ(run.finish(), 128 + sig);
    const termios now = run.mode();
    // The program switches off flags in each of these three words, such as ECHO, ICRNL and ONLCR.
    // One left off would spoil the shell the user returns to.
    EXPECT_EQ(now.c_lflag, run.mode_before().c_lflag);
    EXPECT_EQ(now.c_iflag, run.mode_before().c_iflag);
    EXPECT_EQ(now.c_oflag, run.mode_before().c_oflag);
    // Its text is not compared, because the rows that answer y have let the program replace "old"
    // by then.
    EXPECT_TRUE(exists("missing.txt"));
    // Each of these waits lies before the album pass, so a page here would mean that the program
    // carried on after the signal.
    EXPECT_FALSE(exists("trip.htm"));
    EXPECT_EQ(get_file("trip.txt"), "T\n\nA.JPG a\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SignalE2E,
    ::testing::Values(
        SignalRow{.name = "CtrlCAtTheRootPrompt", .args = {}, .wait_for = "Root for file name ="},
        SignalRow{.name = "CtrlCAtTheGuard", .wait_for = "([cr]=N) "},
        SignalRow{.name = "CtrlCAtThePause", .wait_for = "Hit [Enter] to continue", .keys = "y"},
        SignalRow{.name = "CtrlCAtTheOverflowWait",
                  .wait_for = "Hit [Enter] to quit",
                  .keys = "y",
                  .images = 1000},
        SignalRow{.name = "HangUpAtTheRootPrompt",
                  .args = {},
                  .wait_for = "Root for file name =",
                  .signal = SIGHUP},
        SignalRow{.name = "TerminateAtThePause",
                  .wait_for = "Hit [Enter] to continue",
                  .keys = "y",
                  .signal = SIGTERM}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
