/*
 * Runs scan_folder on real folders and compares the code and the matches it hands over. The tests
 * build their entries by relative names in a scratch folder, then call scan, which gathers the
 * callbacks into one comparable value. Cases about permissions run in a child process that gives
 * up its rights, and its result comes back as text through a pipe. Very long folder names are
 * built one component at a time, since the system would not take them whole.
 */
#include "host/posix/folderscan.h"

#include "host/base/dirsource.h"
#include "host/base/doscodes.h"
#include "host/posix/fexpand.h"
#include "tests/fakes.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <ostream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace testing_support;

namespace {

struct Match {
    std::string name;
    std::size_t pattern;
    int attr;
    bool operator==(const Match &) const = default;
};

struct Scan {
    int code;
    std::vector<Match> matches; // by name; an entry's matches in the order they came
    bool operator==(const Scan &) const = default;
};

// Lets a failed comparison print the code and every match instead of raw bytes.
void PrintTo(const Scan &s, std::ostream *os) {
    *os << "code " << s.code;
    for (const Match &m : s.matches)
        *os << ", " << m.name << " for " << m.pattern << " with " << m.attr;
}

// Sorting by name makes the result independent of the order in which the folder lists its entries.
// The sort is stable, so the matches of one entry keep the order of the patterns, which the tests
// check.
Scan scan(const std::string &folder, std::vector<std::string_view> patterns,
          std::uint16_t attr = host::ANYFILE) {
    Scan s{-1, {}};
    s.code = host::scan_folder(folder, patterns, attr,
                               [&s](std::size_t k, std::string_view name, std::uint8_t a) {
                                   // The name is copied because the view points into the directory
                                   // entry, which the next read may overwrite.
                                   s.matches.push_back({std::string(name), k, a});
                               });
    std::stable_sort(s.matches.begin(), s.matches.end(),
                     [](const Match &a, const Match &b) { return a.name < b.name; });
    return s;
}

// What f gives when run by the unprivileged user nobody, in a process of its own.
std::string as_nobody(const std::function<std::string()> &f) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        // Rights are dropped only after the fork, so the test process keeps its own.
        become_nobody();
        const std::string text = f();
        const bool written =
            ::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(out[1]);
    std::string text;
    char buf[512];
    // Read to the end before waiting: a child with more text than the pipe holds would otherwise
    // block in write while the parent waits for it. The end comes only because the parent has
    // closed its own writing side.
    for (ssize_t got = 0; (got = ::read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(got));
    ::close(out[0]);
    // Starts as a failure, so a wait that fails does not pass for a clean exit.
    int status = -1;
    ::waitpid(pid, &status, 0);
    return status == 0 ? text : "the child failed: " + text;
}

// The code, then the names, each after a space: "0 a.jpg" for one match, "5" alone for a folder
// that could not be opened.
std::string codes_and_names(const Scan &s) {
    std::string text = std::to_string(s.code);
    for (const Match &m : s.matches)
        text += " " + m.name;
    return text;
}

class FolderScan : public ::testing::Test {
  protected:
    ScratchDir dir;
};

// The file with mode 0444 comes back without READONLY, the links to a file and a folder carry the
// attributes of their targets, and the dangling link is missing from the result.
TEST_F(FolderScan, JudgesEachEntryByItsTypeAndPassesOverWhatCannotBeExamined) {
    put_file("file", "12345");
    put_file(".hidden", "x");
    put_file("ro", "");
    ::chmod("ro", 0444);
    ::mkdir("folder", 0755);
    ::mkfifo("pipe", 0644);
    ::symlink("nowhere", "dangling");
    ::symlink("folder", "tofolder");
    ::symlink("file", "tofile");
    // "*" matches "." and "..", which never come.
    const Scan expected{0,
                        {
                            {".hidden", 0, host::HIDDEN | host::ARCHIVE},
                            {"file", 0, host::ARCHIVE},
                            {"folder", 0, host::DIRECTORY},
                            {"pipe", 0, host::SYSFILE},
                            {"ro", 0, host::ARCHIVE},
                            {"tofile", 0, host::ARCHIVE},
                            {"tofolder", 0, host::DIRECTORY},
                        }};
    EXPECT_EQ(scan(dir.path(), {"*"}), expected);
}

// a.gif matches "a*" and "*.gif" and so comes twice, with indexes 1 and 2; b.JPG shows that letter
// case does not matter to "*.jpg".
TEST_F(FolderScan, HandsAnEntryOverOnceForEachPatternItMatchesInTheirOrder) {
    for (const char *f : {"a.jpg", "b.JPG", "a.gif", "c.gif", "notes.txt"})
        put_file(f, "");
    const Scan s = scan(dir.path(), {"*.jpg", "a*", "*.gif"});
    EXPECT_EQ(s.code, host::dos::found);
    std::vector<std::pair<std::string, std::size_t>> found;
    for (const Match &m : s.matches)
        found.emplace_back(m.name, m.pattern);
    const std::vector<std::pair<std::string, std::size_t>> expected{
        {"a.gif", 1}, {"a.gif", 2}, {"a.jpg", 0}, {"a.jpg", 1}, {"b.JPG", 0}, {"c.gif", 2}};
    EXPECT_EQ(found, expected);
    // No match is not an error: the code is still 0.
    EXPECT_EQ(scan(dir.path(), {"*.bmp"}), (Scan{0, {}}));
}

// Both patterns match all four names, so each entry that passes the mask comes twice. The folder
// .d.gif needs HIDDEN and DIRECTORY together; either bit alone leaves it out.
TEST_F(FolderScan, TheMaskPassesOverHiddenEntriesAndFoldersForEveryPattern) {
    put_file("a.gif", "");
    put_file(".b.gif", "");
    ::mkdir("c.gif", 0755);
    ::mkdir(".d.gif", 0755);
    const struct {
        std::uint16_t attr;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"a.gif", "a.gif"}},
        {host::READONLY | host::ARCHIVE, {"a.gif", "a.gif"}},
        {host::HIDDEN, {".b.gif", ".b.gif", "a.gif", "a.gif"}},
        {host::DIRECTORY, {"a.gif", "a.gif", "c.gif", "c.gif"}},
        {host::HIDDEN | host::DIRECTORY,
         {".b.gif", ".b.gif", ".d.gif", ".d.gif", "a.gif", "a.gif", "c.gif", "c.gif"}},
    };
    for (const auto &c : cases) {
        const Scan s = scan(dir.path(), {"*.gif", "*"}, c.attr);
        std::vector<std::string> names;
        for (const Match &m : s.matches)
            names.push_back(m.name);
        EXPECT_EQ(names, c.names) << c.attr;
    }
}

// A missing folder and a plain file in a folder's place give the same code, while a folder closed
// to the user gives 5 and no names.
TEST_F(FolderScan, AFolderThatCannotBeOpenedGivesItsCode) {
    put_file("file", "");
    ::mkdir("closed", 0700);
    put_file("closed/a.jpg", "");
    EXPECT_EQ(scan(dir.path() + "/nodir", {"*"}).code, host::dos::path_not_found);
    EXPECT_EQ(scan(dir.path() + "/file", {"*"}).code, host::dos::path_not_found);
    const std::string closed = dir.path() + "/closed";
    EXPECT_EQ(as_nobody([&closed] { return codes_and_names(scan(closed, {"*"})); }), "5");
}

// The current folder is read as ".", not by its name, which may lead through a folder the
// user may not search.
TEST_F(FolderScan, TheCurrentFolderIsReadAsItself) {
    ::chmod(".", 0700);
    // The album itself is open to others but its parent is not, so another user can read it only
    // from within.
    ASSERT_EQ(::mkdir("album", 0777), 0);
    put_file("album/a.jpg", "");
    ASSERT_EQ(::chdir("album"), 0);
    const std::string here = host::current_folder();
    // The text of here equals the current folder's name, so "." is opened. With "/." added the
    // text differs, the path is walked from the root, and the closed parent stops it.
    EXPECT_EQ(as_nobody([&here] {
                  return codes_and_names(scan(here, {"*"})) + ", by another name " +
                         codes_and_names(scan(here + "/.", {"*"}));
              }),
              "0 a.jpg, by another name 5");
}

TEST_F(FolderScan, AFolderWhoseNameIsLongerThanTheSystemTakesIsOpenedPieceByPiece) {
    std::string deep = dir.path();
    const std::string part(200, 'd');
    // Each turn adds 201 bytes, a separator and 200 letters, until the name is well past the
    // limit.
    while (deep.size() < PATH_MAX + 1000) {
        ASSERT_EQ(::mkdir(part.c_str(), 0755), 0);
        ASSERT_EQ(::chdir(part.c_str()), 0);
        deep += "/" + part;
    }
    put_file("a.jpg", "");
    // Back to the top, or the scan would find deep to be the current folder and open it as ".".
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    EXPECT_EQ(scan(deep, {"*.jpg"}), (Scan{0, {{"a.jpg", 0, host::ARCHIVE}}}));
    // A piece that is not there, among the first or at the end.
    EXPECT_EQ(scan(dir.path() + "/x" + deep.substr(dir.path().size() + 1), {"*"}).code,
              host::dos::path_not_found);
    // Here all the long pieces open and only the last step fails.
    EXPECT_EQ(scan(deep + "/x", {"*"}).code, host::dos::path_not_found);
}

// A chain of folders below the current one whose full name is length bytes, with a
// separator at byte slash (from 0) when slash is not 0, made a folder at a time; the
// current folder is the same again after.
std::string deep_folder(std::size_t length, std::size_t slash = 0) {
    const std::string top = host::current_folder();
    std::string name = top;
    while (name.size() < length) {
        // One byte is set aside for the separator that precedes the piece, and name.size() is
        // where that separator will fall.
        std::size_t part = std::min<std::size_t>(200, length - name.size() - 1);
        // With 4000 bytes so far and slash 4095, part becomes 94; the name grows to 4095 bytes and
        // the next separator lands on byte 4095.
        if (slash > name.size() && slash <= name.size() + 1 + part)
            part = slash - name.size() - 1; // the next separator falls on slash
        else if (slash > name.size() + 1 + part && slash - (name.size() + 1 + part) == 1)
            --part; // no empty part before slash
        // With 300 bytes so far and length 502, a part of 200 would leave room for a separator
        // only; 199 leaves two bytes, a separator and one letter.
        if (const std::size_t left = length - name.size() - 1 - part; left == 1)
            --part; // nor an empty last part
        const std::string piece(part, static_cast<char>('a' + name.size() % 26));
        // An empty name tells the caller that the chain could not be made.
        if (::mkdir(piece.c_str(), 0755) != 0 || ::chdir(piece.c_str()) != 0) return {};
        name += "/" + piece;
    }
    put_file("a.jpg", "");
    if (::chdir(top.c_str()) != 0) return {};
    return name;
}

// Each boundary of the name length that the system takes whole, and a separator where a
// piece would be one byte too long.
TEST_F(FolderScan, FolderNamesAtTheSystemsLimitAndBeyondAreEachReadWhole) {
    constexpr std::size_t most = PATH_MAX; // bytes of a name with its NUL
    // A name of most - 1 bytes still opens in one call; from most on it is cut. A separator at
    // most - 1 ends the longest piece that fits, while one at most lies a byte too far, so the cut
    // must fall on an earlier one. The last case needs at least three cuts.
    const struct {
        std::size_t length, slash;
    } cases[] = {
        {most - 1, 0},     {most, 0},          {most + 1, 0},    {most + 1, most - 1},
        {most + 2, most},  {most + 200, most}, {2 * most, most}, {2 * most + 1, 2 * most - 1},
        {3 * most + 7, 0},
    };
    for (const auto &c : cases) {
        ScratchDir inner;
        const std::string deep = deep_folder(c.length, c.slash);
        // Checks the helper first, so that a chain of the wrong shape is not taken for a failure
        // of the scan.
        ASSERT_EQ(deep.size(), c.length) << deep;
        ASSERT_TRUE(c.slash == 0 || deep[c.slash] == '/') << c.slash;
        EXPECT_EQ(scan(deep, {"*.jpg"}), (Scan{0, {{"a.jpg", 0, host::ARCHIVE}}}))
            << c.length << " bytes, a separator at " << c.slash;
    }
}

} // namespace
