#include "host/posixdir.h"

#include "host/dirsearch.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace testing_support;

namespace {

struct FOUND {
    std::string NAME;
    int ATTR;
    int SIZE;
    bool operator==(const FOUND &) const = default;
};

std::vector<FOUND> LIST(const std::string &pattern, std::uint16_t attr, int &first) {
    host::SEARCHREC r;
    std::vector<FOUND> out;
    host::FINDFIRST(pattern, attr, r);
    first = host::DOSERROR;
    while (host::DOSERROR == 0) {
        out.push_back({r.NAME.STR(), r.ATTR, r.SIZE});
        host::FINDNEXT(r);
    }
    if (first == 0) {
        EXPECT_EQ(host::DOSERROR, 18);
    }
    host::FINDNEXT(r);
    EXPECT_EQ(host::DOSERROR, 18); // past the end it stays 18
    return out;
}

class PosixDir : public ::testing::Test {
  protected:
    SCRATCHDIR DIR;
};

TEST_F(PosixDir, ListsMatchingEntriesInNameOrderWithAttributes) {
    PUTFILE("b.JPG", "12345");
    PUTFILE("a.jpg", "");
    PUTFILE(".hidden.jpg", "x");
    PUTFILE("ro.jpg", "");
    ::chmod("ro.jpg", 0444);
    ::mkdir("OLD.JPG", 0755);
    PUTFILE("photo.jpeg", "");
    PUTFILE("Summer holiday.jpg", "");
    ::symlink("nowhere", "dangling.jpg");
    int first = -1;
    const auto found = LIST(DIR.PATH() + "/*.jpg", host::ANYFILE, first);
    EXPECT_EQ(first, 0);
    const std::vector<FOUND> expected{
        {".hidden.jpg", host::HIDDEN | host::ARCHIVE, 1},
        {"OLD.JPG", host::DIRECTORY, 0},
        {"Summer holiday.jpg", host::ARCHIVE, 0},
        {"a.jpg", host::ARCHIVE, 0},
        {"b.JPG", host::ARCHIVE, 5},
        {"ro.jpg", host::READONLY | host::ARCHIVE, 0},
    };
    EXPECT_EQ(found, expected);
}

TEST_F(PosixDir, MaskLeavesOutHiddenAndDirectoriesUnlessAsked) {
    PUTFILE("a.gif", "");
    PUTFILE(".b.gif", "");
    ::mkdir("c.gif", 0755);
    int first = -1;
    const auto found = LIST(DIR.PATH() + "/*.gif", 0, first);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].NAME, "a.gif");
    EXPECT_TRUE(LIST(DIR.PATH() + "/*.gif", host::VOLUMEID, first).empty());
    EXPECT_EQ(first, 18);
}

TEST_F(PosixDir, CodesForNoMatchAndMissingDirectory) {
    int first = -1;
    EXPECT_TRUE(LIST(DIR.PATH() + "/*.bmp", host::ANYFILE, first).empty());
    EXPECT_EQ(first, 18);
    LIST(DIR.PATH() + "/nodir/*.bmp", host::ANYFILE, first);
    EXPECT_EQ(first, 3);
    PUTFILE("file", "");
    LIST(DIR.PATH() + "/file/*.bmp", host::ANYFILE, first);
    EXPECT_EQ(first, 3);
    LIST("", host::ANYFILE, first);
    EXPECT_EQ(first, 3);
}

TEST_F(PosixDir, TwoSearchesRunSideBySide) {
    PUTFILE("1.bmp", "");
    PUTFILE("2.bmp", "");
    host::SEARCHREC a;
    host::SEARCHREC b;
    host::FINDFIRST(DIR.PATH() + "/*.bmp", host::ANYFILE, a);
    host::FINDFIRST(DIR.PATH() + "/*.bmp", host::ANYFILE, b);
    host::FINDNEXT(a);
    EXPECT_EQ(a.NAME, std::string_view("2.bmp"));
    EXPECT_EQ(b.NAME, std::string_view("1.bmp"));
}

} // namespace
