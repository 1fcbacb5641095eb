/*
 * Exercises text files from outside: a test binds a name, opens it, reads or writes, then compares
 * the lines, the stored bytes and the number from IORESULT with what it expects. One table of
 * inputs runs through three parameterised tests: from disk, from disk with the whole lines kept,
 * and from memory. The other tests are single scenarios on files, links, devices, pipes, sockets
 * and a terminal. Where an error is expected the unchecked statements are used, which leave it
 * pending. IORESULT also clears what it returns, so its place matters: statements after a pending
 * error would do nothing.
 */
#include "host/services/textfile.h"

#include "host/base/doscodes.h"
#include "host/base/ioresult.h"
#include "host/statements/statements.h"
#include "tests/fakes.h"
#include "tests/memoryfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace testing_support;

namespace {

// Every line that the file in.txt yields, reading while not at its end, as the passes do.
std::vector<std::string> lines_of_in() {
    host::TEXTFILE f;
    host::ASSIGN(f, "in.txt");
    host::RESET(f);
    std::vector<std::string> out;
    // ISEOF is also true while an error is pending, so a failed read ends this loop just as the
    // end of the file does. The IORESULT check after it tells the two apart.
    while (!host::ISEOF(f)) {
        host::STRING line;
        host::READLN(f, line);
        out.push_back(line.str());
    }
    EXPECT_EQ(host::IORESULT(), 0);
    return out;
}

struct LineCase {
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique there and hold only letters and digits.
    const char *name;
    std::string bytes;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument type and prints the short name for a failing case, instead of
// a dump of the bytes, which run past 64 KiB in some cases.
void PrintTo(const LineCase &c, std::ostream *os) {
    *os << c.name;
}

class LineReading : public ::testing::TestWithParam<LineCase> {
  protected:
    ScratchDir dir;
};

TEST_P(LineReading, FollowsTheLineRules) {
    put_file("in.txt", GetParam().bytes);
    EXPECT_EQ(lines_of_in(), GetParam().expected);
}

// Read with the whole line kept, each line is the file's line uncut, and the cut line beside it
// is READLN's.
TEST_P(LineReading, KeepsEachLineWholeBesideItsCut) {
    put_file("in.txt", GetParam().bytes);
    std::vector<std::string> uncut; // the file's lines, by its bytes alone
    // A second, simpler statement of the line rules, without the 255-byte cut, to compare READLN
    // with. A Ctrl-Z counts only as the first byte of what remains, which is a line start on every
    // pass. For "a\n\n" the passes give "a" and then "", and rest is empty after that, so no third
    // line appears.
    for (std::string_view rest = GetParam().bytes; !rest.empty() && rest.front() != '\x1a';) {
        const std::size_t lf = rest.find('\n');
        std::string_view text = rest.substr(0, lf);
        // Without an LF the CR is text: "a\r" at the end of the file stays "a\r", while "a\r\n"
        // gives "a".
        if (lf != std::string_view::npos && text.ends_with('\r')) text.remove_suffix(1);
        uncut.emplace_back(text);
        // When the LF is the last byte, lf + 1 equals the size, which substr accepts and answers
        // with an empty view, ending the loop.
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
    }
    host::TEXTFILE f;
    host::ASSIGN(f, "in.txt");
    host::RESET(f);
    std::vector<std::string> cut;
    std::vector<std::string> whole;
    while (!host::ISEOF(f)) {
        host::STRING line;
        // Filled beforehand so that a READLN that appended to the string, or left it alone on an
        // empty line, would show in the comparison.
        std::string all = "stale";
        host::READLN(f, line, all);
        cut.push_back(line.str());
        whole.push_back(all);
    }
    EXPECT_EQ(host::IORESULT(), 0);
    EXPECT_EQ(cut, GetParam().expected);
    EXPECT_EQ(whole, uncut);
}

// The rules are the text files' own, whatever store holds the bytes.
TEST_P(LineReading, FollowsTheLineRulesInMemory) {
    // Must exist before lines_of_in opens the file, because the store is chosen at the open. The
    // test puts nothing on disk, so the lines can come only from memory.
    MemoryFiles files;
    files.put("in.txt", GetParam().bytes);
    EXPECT_EQ(lines_of_in(), GetParam().expected);
}

const std::string line255(255, 'a');
// The b's fill the 255 bytes that are kept and the c's are the rest to skip, so a cut in the wrong
// place shows as a c or a missing b.
const std::string line300 = std::string(255, 'b') + std::string(45, 'c');
// These two lengths place a character around the cut. After 254 bytes the two bytes of e_acute are
// bytes 255 and 256, so the cut would split it and the line ends at 254; after 253 they are bytes
// 254 and 255, and it is kept.
const std::string a253(253, 'a');
const std::string a254(254, 'a');
const std::string e_acute = "\xc3\xa9";
const std::string camera = "\xf0\x9f\x93\xb7"; // four bytes
// A first line that ends where the second line's 255th byte is the last of the first read.
const std::string to_the_cut = std::string(65280, 'p') + "\n";

// The long cases count bytes up to the 65536 of one read. 65530 letters and LF make 65531, so
// "abcde" ends the first read and "fghij" starts the second; with "abcd" the CR is byte 65536 and
// its LF comes with the next read. to_the_cut is 65281 bytes, which leaves 255 for the second
// line: the first byte of camera is then the last one read, and whether it starts a well-formed
// character is known only after the next read.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineReading,
    ::testing::Values(
        LineCase{"EmptyFileHasNoLines", "", {}},
        LineCase{"CrLfEndsALine", "a\r\nb\r\n", {"a", "b"}},
        LineCase{"LfAloneEndsALine", "a\nb\n", {"a", "b"}},
        LineCase{"LastLineNeedsNoEnd", "a\nb", {"a", "b"}},
        LineCase{"FinalEmptyLineCounts", "a\n\n", {"a", ""}},
        LineCase{"LoneCrIsKept", "a\rb\r\n", {"a\rb"}},
        LineCase{"CrOnlyFileIsOneLineCut",
                 std::string(200, 'x') + "\r" + std::string(200, 'y') + "\r",
                 {std::string(200, 'x') + "\r" + std::string(54, 'y')}},
        LineCase{"CrAtEndOfFileStays", "a\r", {"a\r"}},
        LineCase{"Line255IsKeptWhole", line255 + "\r\nnext\r\n", {line255, "next"}},
        LineCase{"Line256CutAndRestSkipped", line255 + "z\r\nnext\r\n", {line255, "next"}},
        LineCase{
            "Line300CutAndRestSkipped", line300 + "\r\nnext\n", {std::string(255, 'b'), "next"}},
        // A cut at 255 bytes never splits a well-formed UTF-8 character.
        LineCase{"CutInsideACharacterEndsBeforeIt", a254 + e_acute + "tail\r\n", {a254}},
        LineCase{"CutAfterACharacterKeepsIt", a253 + e_acute + "tail\n", {a253 + e_acute}},
        LineCase{"CutInsideAFourByteCharacterEndsBeforeIt",
                 a253 + camera + "tail\nnext\n",
                 {a253, "next"}},
        LineCase{"CutBeforeTheLastByteOfAFourByteCharacterEndsBeforeIt",
                 std::string(252, 'a') + camera + "tail\nnext\n",
                 {std::string(252, 'a'), "next"}},
        LineCase{"CutInsideBytesThatFormNoCharacterStays",
                 a254 + "\xe2\x80"
                        "x\n",
                 {a254 + "\xe2"}},
        LineCase{
            "CutInsideACharacterCutShortByTheLineEndStays", a254 + "\xe2\x80\r\n", {a254 + "\xe2"}},
        LineCase{"CtrlZAtLineStartEndsFile",
                 "a\r\n\x1a"
                 "b\r\nc\r\n",
                 {"a"}},
        LineCase{"CtrlZInsideLineIsText",
                 "a\x1a"
                 "b\r\nc\r\n",
                 {"a\x1a"
                  "b",
                  "c"}},
        // The file is read 65536 bytes at a time: lines that the end of a read cuts.
        LineCase{"LineAcrossAReadIsWhole",
                 std::string(65530, 'p') + "\nabcdefghij\r\nnext\n",
                 {std::string(255, 'p'), "abcdefghij", "next"}},
        LineCase{"CrLfSplitByAReadIsOneLineEnd",
                 std::string(65530, 'r') + "\nabcd\r\ne\n",
                 {std::string(255, 'r'), "abcd", "e"}},
        LineCase{"CutInsideACharacterAcrossAReadEndsBeforeIt",
                 to_the_cut + a254 + camera + "tail\r\nnext\n",
                 {std::string(255, 'p'), a254, "next"}},
        LineCase{"CutInsideBytesThatFormNoCharacterAcrossAReadStays",
                 to_the_cut + a254 + "\xf0\x9f\x93x\n",
                 {std::string(255, 'p'), a254 + "\xf0"}},
        LineCase{"NulAndHighBytesAreText",
                 std::string("\0\xff\x80", 3) + "\n",
                 {std::string("\0\xff\x80", 3)}}),
    [](const auto &info) { return std::string(info.param.name); });

class TextFile : public ::testing::Test {
  protected:
    ScratchDir dir;
};

TEST_F(TextFile, ResetOfAnOpenFileRestartsAtTheFirstLine) {
    put_file("in.txt", "one\ntwo\n");
    host::TEXTFILE f;
    host::ASSIGN(f, "in.txt");
    host::RESET(f);
    host::STRING line;
    host::READLN(f, line);
    host::READLN(f, line);
    EXPECT_EQ(line, std::string_view("two"));
    // The first read has already brought both lines into the buffer, so the reopen must drop that
    // read-ahead and the old position; otherwise the next READLN would go on after "two".
    host::RESET(f);
    host::READLN(f, line);
    EXPECT_EQ(line, std::string_view("one"));
    host::READLN(f, line);
    host::READLN(f, line); // past the end: empty, no error
    EXPECT_EQ(line.LENGTH(), 0);
    EXPECT_EQ(host::IORESULT(), 0);
}

TEST_F(TextFile, LinesAreWrittenWithCrLfAndReachTheFileOnClose) {
    host::TEXTFILE f;
    host::ASSIGN(f, "out.txt");
    host::REWRITE(f);
    host::WRITELN(f, "n=", 42);
    host::WRITE(f, "tail");
    host::CLOSE(f);
    EXPECT_EQ(host::IORESULT(), 0);
    EXPECT_EQ(get_file("out.txt"), "n=42\r\ntail");
    host::CLOSE(f); // closing a closed file does nothing
    EXPECT_EQ(host::IORESULT(), 0);
}

// A file whose bytes are those on disk already is left as it is, and what is written after
// its commit goes to it in place; but only when it is the file the open saw, with no other
// name, so that the writes in place reach nothing else.
TEST_F(TextFile, ACommitOfTheBytesOnDiskWritesOnlyTheFileTheOpenSaw) {
    const struct {
        const char *name;
        // Returns a descriptor open on the file to check later, or -1 when there is none. It has
        // to be opened before the commit, since a descriptor stays with its file even after the
        // name has passed to another.
        int (*meanwhile)(); // between the open and the commit: a file that must not change
        bool kept;          // the old file is the file of the name afterwards
    } cases[] = {
        {"the same file", [] { return -1; }, true},
        {"a file with a second name",
         [] {
             ::link("page.htm", "other.htm");
             return ::open("other.htm", O_RDONLY);
         },
         false},
        {"a file swapped in meanwhile",
         [] {
             // The same bytes as page.htm, so that comparing contents alone would take it for the
             // old file; only its identity differs from what the open saw.
             put_file("swap.htm", "x\r\n");
             const int fd = ::open("swap.htm", O_RDONLY);
             ::rename("swap.htm", "page.htm");
             return fd;
         },
         false},
    };
    for (const auto &c : cases) {
        ScratchDir scratch;
        put_file("page.htm", "x\r\n");
        host::TEXTFILE f;
        host::ASSIGN(f, "page.htm");
        host::REWRITE(f);
        const int untouched = c.meanwhile();
        // Taken after the meanwhile step, so in the swap case it describes the file swapped in,
        // which the commit must replace and not write to.
        struct stat before {};
        ASSERT_EQ(::stat("page.htm", &before), 0);
        // Gives "x\r\n", exactly what is on disk, so the FLUSH has nothing to change. The "more"
        // after it then shows where later writes go: into the old file in the first case, into a
        // new one in the other two.
        host::WRITELN(f, "x");
        host::FLUSH(f);
        host::WRITELN(f, "more");
        host::CLOSE(f);
        EXPECT_EQ(host::IORESULT(), 0) << c.name;
        struct stat after {};
        ASSERT_EQ(::stat("page.htm", &after), 0);
        // The inode tells a file left in place from one replaced by equal bytes. In the replaced
        // cases the descriptor in untouched keeps the old inode in use, so the new file cannot be
        // given the same number.
        EXPECT_EQ(after.st_ino == before.st_ino, c.kept) << c.name;
        EXPECT_EQ(get_file("page.htm"), "x\r\nmore\r\n") << c.name;
        if (untouched >= 0) {
            // Sixteen bytes are more than the nine of "x\r\nmore\r\n", so a line that was wrongly
            // added to this file would be read too and fail the comparison.
            std::string bytes(16, '\0');
            bytes.resize(static_cast<std::size_t>(::pread(untouched, bytes.data(), 16, 0)));
            EXPECT_EQ(bytes, "x\r\n") << c.name;
            ::close(untouched);
        }
    }
}

// The look before a page's open is that open's own, and only for the name looked at.
TEST_F(TextFile, ALookServesOnlyTheOpenOfTheNameLookedAt) {
    host::TEXTFILE f;
    host::ASSIGN(f, "b.txt");
    // open_file is a position in the list passed, or -1 when none of those files is open on the
    // name; f is still closed here. The REWRITE below is for another name, so it must not take
    // this look as its own.
    EXPECT_EQ(host::look_for_writing("a.txt", {&f}).open_file, -1);
    host::REWRITE(f);
    host::WRITELN(f, "b");
    host::CLOSE(f);
    EXPECT_EQ(host::IORESULT(), 0);
    EXPECT_EQ(get_file("b.txt"), "b\r\n");
    EXPECT_FALSE(exists("a.txt"));
}

TEST_F(TextFile, WrongDirectionAndClosedFilesGiveTheRuntimeNumbers) {
    put_file("in.txt", "x\n");
    host::TEXTFILE f;
    host::ASSIGN(f, "in.txt");
    host::STRING line;
    host::unchecked::READLN(f, line);
    EXPECT_EQ(host::IORESULT(), host::dos::not_open);
    host::RESET(f);
    host::unchecked::WRITELN(f, "x");
    EXPECT_EQ(host::IORESULT(), host::dos::not_open_for_output);
    host::unchecked::FLUSH(f);
    EXPECT_EQ(host::IORESULT(), host::dos::not_open_for_output);
    // Opens over the file still open for reading, which is closed first; the direction changes,
    // and READLN now fails with the input number where WRITELN and FLUSH failed with the output
    // one.
    host::REWRITE(f);
    host::unchecked::READLN(f, line);
    EXPECT_EQ(host::IORESULT(), host::dos::not_open_for_input);
}

TEST_F(TextFile, ThePendingErrorStopsFurtherOperationsAndTheFirstOneWins) {
    host::TEXTFILE f;
    host::ASSIGN(f, "absent.txt");
    host::unchecked::RESET(f);
    // Binding is not stopped by a pending error, so the REWRITE that follows has a usable name and
    // is held back by the error alone.
    host::ASSIGN(f, "new.txt");
    host::unchecked::REWRITE(f); // does nothing while 2 is pending
    EXPECT_TRUE(host::unchecked::ISEOF(f));
    EXPECT_EQ(host::IORESULT(), host::dos::file_not_found);
    EXPECT_FALSE(exists("new.txt"));
}

TEST_F(TextFile, OpenFailuresMapToDosNumbers) {
    ::mkdir("sub", 0755);
    put_file("ro.txt", "kept\n");
    ::chmod("ro.txt", 0444);
    const struct {
        const char *name;
        bool write;
        int code;
    } cases[] = {
        {"absent.txt", false, host::dos::file_not_found},
        {"nodir/a.txt", false, host::dos::path_not_found},
        {"nodir/a.txt", true, host::dos::path_not_found},
        {"sub", false, host::dos::access_denied},
        {"sub", true, host::dos::access_denied},
        {"ro.txt", true, host::dos::access_denied},
    };
    for (const auto &c : cases) {
        // A new variable for each case, and the IORESULT below takes the error away; left pending,
        // it would keep the next open from being tried.
        host::TEXTFILE f;
        host::ASSIGN(f, c.name);
        if (c.write)
            host::unchecked::REWRITE(f);
        else
            host::unchecked::RESET(f);
        EXPECT_EQ(host::IORESULT(), c.code) << c.name << (c.write ? " write" : " read");
    }
    EXPECT_EQ(get_file("ro.txt"), "kept\n"); // not truncated, even for root
    host::TEXTFILE r;
    host::ASSIGN(r, "ro.txt");
    host::RESET(r); // reading a read-only file is fine
    EXPECT_EQ(host::IORESULT(), 0);
}

TEST_F(TextFile, ANewFileIsMadeOnlyWhereNothingBearsItsName) {
    put_file("old.txt", "kept\n");
    // An open that followed this link would create nowhere.txt, which is why its absence is
    // checked below. The directory in the loop gives file_exists too, where a REWRITE would give
    // access_denied.
    ASSERT_EQ(::symlink("nowhere.txt", "dangling.txt"), 0);
    ASSERT_EQ(::symlink("old.txt", "link.txt"), 0);
    ASSERT_EQ(::mkdir("sub", 0755), 0);
    for (const char *name : {"old.txt", "dangling.txt", "link.txt", "sub"}) {
        host::TEXTFILE f;
        host::ASSIGN(f, name);
        host::unchecked::create_new(f);
        EXPECT_FALSE(host::is_open(f)) << name;
        EXPECT_EQ(host::IORESULT(), host::dos::file_exists) << name;
    }
    EXPECT_EQ(get_file("old.txt"), "kept\n");
    EXPECT_FALSE(exists("nowhere.txt")); // the link was not written through
    host::TEXTFILE f;
    host::ASSIGN(f, "nodir/new.txt");
    host::unchecked::create_new(f);
    EXPECT_EQ(host::IORESULT(), host::dos::path_not_found);
    host::ASSIGN(f, "new.txt");
    host::unchecked::create_new(f);
    host::WRITE(f, "a\n");
    host::CLOSE(f);
    EXPECT_EQ(host::IORESULT(), 0);
    EXPECT_EQ(get_file("new.txt"), "a\n");
}

TEST_F(TextFile, ALinkOfAnotherUserIsNeitherOpenedNorChanged) {
    put_file("real.txt", "kept\n");
    ASSERT_EQ(::symlink("real.txt", "link.txt"), 0);
    // lchown changes the owner of the link itself; chown would follow it and change real.txt
    // instead.
    if (::lchown("link.txt", 1501, 1501) != 0) GTEST_SKIP() << "only root gives a link away";
    host::TEXTFILE f;
    host::ASSIGN(f, "link.txt");
    host::unchecked::RESET(f);
    EXPECT_EQ(host::refusal(f), host::Refusal::foreign_link);
    EXPECT_FALSE(host::is_open(f));
    host::unchecked::REWRITE(f);
    EXPECT_EQ(host::refusal(f), host::Refusal::foreign_link);
    EXPECT_FALSE(host::is_open(f));
    EXPECT_EQ(host::IORESULT(), 0); // refused, not failed
    // A refusal leaves no error, so a caller that does not ask refusal(f) learns of it only here,
    // when the write finds the file closed.
    host::unchecked::WRITELN(f, "lost");
    EXPECT_EQ(host::IORESULT(), host::dos::not_open);
    EXPECT_EQ(get_file("real.txt"), "kept\n");
}

TEST_F(TextFile, AFullDeviceFailsWhenTheBufferReachesIt) {
    device_node("/dev/full", "full.htm");
    host::TEXTFILE f;
    host::ASSIGN(f, "full.htm");
    host::REWRITE(f);
    host::WRITELN(f, "x");
    EXPECT_EQ(host::IORESULT(), 0); // still in the buffer
    // The three bytes of "x\r\n" fit in the buffer, so this is the first time they reach the
    // device, which answers every write as a full disk would.
    host::unchecked::FLUSH(f);
    EXPECT_EQ(host::IORESULT(), host::dos::write_fault);
}

TEST_F(TextFile, EraseDeletesAClosedFileOnly) {
    host::TEXTFILE f;
    host::ASSIGN(f, "gone.txt");
    host::REWRITE(f);
    // Before this commit nothing bears the name, and the check that ERASE spares an open file
    // would have nothing to look at.
    host::FLUSH(f); // the new file takes its name
    host::ERASE(f); // open: left alone
    EXPECT_TRUE(exists("gone.txt"));
    host::CLOSE(f);
    host::ERASE(f);
    EXPECT_EQ(host::IORESULT(), 0);
    EXPECT_FALSE(exists("gone.txt"));
    host::unchecked::ERASE(f);
    EXPECT_EQ(host::IORESULT(), host::dos::file_not_found);
}

TEST_F(TextFile, AFileStaysWithTheStoreItWasOpenedIn) {
    host::TEXTFILE f;
    host::ASSIGN(f, "out.txt");
    host::REWRITE(f);
    host::WRITE(f, "on disk");
    {
        // From here on opens go to memory, while f, opened before, keeps its disk store. The store
        // must outlive the files opened in it, so f has to be closed again before this block ends.
        MemoryFiles files;
        host::CLOSE(f); // the buffer reaches the file it was opened as, not the store in use
        EXPECT_EQ(files.find("out.txt"), nullptr);
        // out.txt is on disk by now, so file_not_found shows that a new open of the same variable
        // asks the store in use.
        host::unchecked::RESET(f);
        EXPECT_EQ(host::IORESULT(), host::dos::file_not_found);
        files.put("out.txt", "in memory\n");
        host::RESET(f);
        host::STRING line;
        host::READLN(f, line);
        EXPECT_EQ(line, std::string_view("in memory"));
        host::REWRITE(f);
        host::WRITELN(f, "written");
        // Position 0 is f, the first in the list and open on this name; for a name that f is not
        // open on, the answer is -1.
        EXPECT_EQ(host::look_for_writing("out.txt", {&f}).open_file, 0);
        EXPECT_EQ(host::look_for_writing("other.txt", {&f}).open_file, -1);
        host::CLOSE(f);
        EXPECT_EQ(*files.find("out.txt"), "written\r\n");
        host::unchecked::create_new(f);
        EXPECT_EQ(host::IORESULT(), host::dos::file_exists);
        host::ERASE(f);
        EXPECT_EQ(files.find("out.txt"), nullptr);
    }
    EXPECT_EQ(host::IORESULT(), 0);
    EXPECT_EQ(get_file("out.txt"), "on disk");
}

// While it lives, an open that waits longer than a few seconds is interrupted (EINTR) and
// fails, instead of hanging the tests.
class Watchdog {
  public:
    Watchdog() {
        struct sigaction sa {};
        // An empty handler, because an ignored signal would not interrupt the waiting call and the
        // default action would end the test program. The flags are zero from the initialiser.
        sa.sa_handler = [](int) {};
        ::sigaction(SIGALRM, &sa, &old); // no SA_RESTART: the waiting call fails
        ::alarm(3);
    }
    // The alarm is cancelled before the old action returns; in the other order a late SIGALRM
    // could meet the default action and end the program.
    ~Watchdog() {
        ::alarm(0);
        ::sigaction(SIGALRM, &old, nullptr);
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

  private:
    struct sigaction old {};
};

TEST_F(TextFile, PipesAndSocketsAreRefusedAtOnceAndGetNothing) {
    ASSERT_EQ(::mkfifo("pipe", 0644), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "sock");
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
    const auto tryopen = [](const char *name, bool write) {
        // Declared before f and so destroyed after it, which keeps the time limit in force while f
        // is closed too.
        const Watchdog dog;
        host::TEXTFILE f;
        host::ASSIGN(f, name);
        if (write)
            host::unchecked::REWRITE(f);
        else
            host::unchecked::RESET(f);
        EXPECT_FALSE(host::is_open(f)) << name;
        return host::IORESULT();
    };
    EXPECT_EQ(tryopen("pipe", false), host::dos::drive_not_ready);
    EXPECT_EQ(tryopen("pipe", true), host::dos::drive_not_ready); // no reader
    EXPECT_EQ(tryopen("sock", false), host::dos::drive_not_ready);
    EXPECT_EQ(tryopen("sock", true), host::dos::drive_not_ready);
    // With a reader the open itself succeeds; the pipe is closed again without a byte.
    const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
    // Unlike the call without a reader, the system lets this open through, so the refusal has to
    // come from looking at what was opened.
    EXPECT_EQ(tryopen("pipe", true), host::dos::drive_not_ready);
    char c = 0;
    // Zero means end of file: no byte came and no writer is left. A pipe still held open would
    // give -1 here, as the reader does not wait, and a byte written to it would give 1.
    EXPECT_EQ(::read(reader, &c, 1), 0);
    ::close(reader);
    ::close(sock);
}

TEST_F(TextFile, ATerminalStillWaitsForItsLines) {
    // The test types at the master end while f reads the other end by its name, which can be
    // opened only after grantpt and unlockpt. O_NOCTTY keeps the terminal from becoming the
    // controlling one.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    host::TEXTFILE f;
    host::ASSIGN(f, ::ptsname(master));
    host::RESET(f);
    ASSERT_EQ(host::IORESULT(), 0);
    std::thread typist([master] {
        // Long enough for READLN to reach the terminal while it is still empty, so that it really
        // has to wait. The LF sent then matters, as the terminal hands input over by the line.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(::write(master, "line\n", 5), 5);
    });
    host::STRING line;
    host::READLN(f, line); // on a descriptor left non-blocking it fails at once (EAGAIN)
    // A thread destroyed without a join ends the program, so nothing between its start and here
    // may return early, as a failing ASSERT would. The join also comes before master is closed,
    // which the thread writes to.
    typist.join();
    EXPECT_EQ(host::IORESULT(), 0);
    EXPECT_EQ(line, std::string_view("line"));
    host::CLOSE(f);
    ::close(master);
}

} // namespace
