/*
 * Checks directory searches on real files in a scratch folder, going through FINDFIRST, FINDNEXT
 * and DOSERROR rather than calling the source directly. LIST and NAMES drain a search into a
 * vector, so that a test compares names, order and codes in one step. The first tests cover
 * matching, masks, codes and parallel searches; the later ones call plan_listing and then check
 * what searches for the planned patterns deliver. One DOSERROR serves every search, so a code must
 * be read before the next call.
 */
#include "host/posixdir.h"

#include "host/dirsearch.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace testing_support;

namespace {

// The fields of a search record that the tests compare; the defaulted equality lets whole lists be
// checked at once.
struct FOUND {
    std::string NAME;
    int ATTR;
    int SIZE;
    bool operator==(const FOUND &) const = default;
};

// Returns all entries and puts the code of the start in first, which must be saved before FINDNEXT
// overwrites DOSERROR.
std::vector<FOUND> LIST(const std::string &pattern, std::uint16_t attr, int &first) {
    host::SEARCHREC r;
    std::vector<FOUND> out;
    host::FINDFIRST(pattern, attr, r);
    first = host::DOSERROR;
    while (host::DOSERROR == 0) {
        out.push_back({r.NAME.str(), r.ATTR, r.SIZE});
        host::FINDNEXT(r);
    }
    // A failed start skips the loop and leaves its own code, such as 3, so the end code is checked
    // only after a good start.
    if (first == 0) {
        EXPECT_EQ(host::DOSERROR, 18);
    }
    host::FINDNEXT(r);
    EXPECT_EQ(host::DOSERROR, 18); // past the end it stays 18
    return out;
}

class PosixDir : public ::testing::Test {
  protected:
    // Files are made by relative name but searched under DIR.PATH(), so the tests rely on the
    // scratch folder being the working directory.
    SCRATCHDIR DIR;
};

TEST_F(PosixDir, ListsMatchingEntriesInNameOrderWithAttributesFromTheirType) {
    PUTFILE("b.JPG", "12345");
    PUTFILE("a.jpg", "");
    PUTFILE(".hidden.jpg", "x");
    PUTFILE("ro.jpg", "");
    ::chmod("ro.jpg", 0444);
    ::mkdir("OLD.JPG", 0755);
    ::mkfifo("pipe.jpg", 0644);
    PUTFILE("photo.jpeg", "");
    PUTFILE("Summer holiday.jpg", "");
    ::symlink("nowhere", "dangling.jpg");
    ::symlink("OLD.JPG", "tofolder.jpg");
    ::symlink("b.JPG", "tofile.jpg");
    int first = -1;
    // photo.jpeg fails the mask and dangling.jpg leads nowhere, so neither is expected. Byte order
    // puts "." before capitals and capitals before small letters: OLD.JPG comes ahead of a.jpg.
    const auto found = LIST(DIR.PATH() + "/*.jpg", host::ANYFILE, first);
    EXPECT_EQ(first, 0);
    // Neither READONLY nor a size: they would take a status call per entry.
    const std::vector<FOUND> expected{
        {".hidden.jpg", host::HIDDEN | host::ARCHIVE, 0},
        {"OLD.JPG", host::DIRECTORY, 0},
        {"Summer holiday.jpg", host::ARCHIVE, 0},
        {"a.jpg", host::ARCHIVE, 0},
        {"b.JPG", host::ARCHIVE, 0},
        {"pipe.jpg", host::SYSFILE, 0},
        {"ro.jpg", host::ARCHIVE, 0},
        {"tofile.jpg", host::ARCHIVE, 0},
        {"tofolder.jpg", host::DIRECTORY, 0},
    };
    EXPECT_EQ(found, expected);
}

TEST_F(PosixDir, MaskLeavesOutHiddenAndDirectoriesUnlessAsked) {
    PUTFILE("a.gif", "");
    PUTFILE(".b.gif", "");
    ::mkdir("c.gif", 0755);
    int first = -1;
    // With mask 0 the hidden .b.gif and the folder c.gif both fall out.
    const auto found = LIST(DIR.PATH() + "/*.gif", 0, first);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].NAME, "a.gif");
    // Asking for volume labels alone finds nothing, even though a.gif matches the pattern.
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
    // Here the folder part names a plain file, which must give the same code as a missing folder.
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
    // Only a moves on; b still holding 1.bmp shows that each search keeps its own position.
    host::FINDNEXT(a);
    EXPECT_EQ(a.NAME, std::string_view("2.bmp"));
    EXPECT_EQ(b.NAME, std::string_view("1.bmp"));
}

// Names from FINDFIRST and FINDNEXT for one pattern, "code N" when the start gives N.
std::vector<std::string> NAMES(const std::string &pattern) {
    host::SEARCHREC r;
    host::FINDFIRST(pattern, host::ANYFILE, r);
    if (host::DOSERROR != 0) return {"code " + std::to_string(host::DOSERROR)};
    std::vector<std::string> names;
    // FINDFIRST has already put the first name in r, so the body runs before the first FINDNEXT.
    for (; host::DOSERROR == 0; host::FINDNEXT(r))
        names.push_back(r.NAME.str());
    return names;
}

TEST_F(PosixDir, APlannedListingReadsTheFolderOnceForAllItsPatterns) {
    for (const char *f : {"c.jpg", "a.JPG", "x.gif", "b.jpg", "z.BMP", "y.bmp"})
        PUTFILE(f, "");
    const std::vector<std::string> patterns{DIR.PATH() + "/*.jpg", DIR.PATH() + "/*.gif",
                                            DIR.PATH() + "/*.bmp", DIR.PATH() + "/*.png"};
    // Room for 1000 entries is far more than the six files need, so nothing is cut here.
    host::plan_listing(patterns, host::ANYFILE, 1000);
    EXPECT_EQ(NAMES(patterns[0]), (std::vector<std::string>{"a.JPG", "b.jpg", "c.jpg"}));
    PUTFILE("new.gif", ""); // after the one read: the later patterns do not see it
    PUTFILE("new.bmp", "");
    EXPECT_EQ(NAMES(patterns[1]), std::vector<std::string>{"x.gif"});
    EXPECT_EQ(NAMES(patterns[2]), (std::vector<std::string>{"y.bmp", "z.BMP"}));
    EXPECT_EQ(NAMES(patterns[3]), std::vector<std::string>{"code 18"});
    // Served once: asked again, a pattern is searched anew.
    EXPECT_EQ(NAMES(patterns[1]), (std::vector<std::string>{"new.gif", "x.gif"}));
}

TEST_F(PosixDir, APlannedListingKeepsOnlyWhatItsRoomHoldsInDeliveryOrder) {
    for (const char *f : {"j3.jpg", "j1.jpg", "g2.gif", "j2.jpg", "b1.bmp", "g1.gif"})
        PUTFILE(f, "");
    const std::vector<std::string> patterns{DIR.PATH() + "/*.jpg", DIR.PATH() + "/*.gif",
                                            DIR.PATH() + "/*.bmp"};
    // ROOM is one allowance for all patterns, used up in their order. With 4, the three jpg files
    // take three places, g1.gif the last, and the bmp search gets code 18 although b1.bmp exists.
    const struct {
        int ROOM;
        std::vector<std::string> JPG, GIF, BMP;
    } cases[] = {
        {0, {"code 18"}, {"code 18"}, {"code 18"}},
        {2, {"j1.jpg", "j2.jpg"}, {"code 18"}, {"code 18"}},
        {4, {"j1.jpg", "j2.jpg", "j3.jpg"}, {"g1.gif"}, {"code 18"}},
        {6, {"j1.jpg", "j2.jpg", "j3.jpg"}, {"g1.gif", "g2.gif"}, {"b1.bmp"}},
    };
    for (const auto &c : cases) {
        // Each round plans afresh and asks each pattern once, since a second request would search
        // the folder itself and ignore the room.
        host::plan_listing(patterns, host::ANYFILE, c.ROOM);
        EXPECT_EQ(NAMES(patterns[0]), c.JPG) << c.ROOM;
        EXPECT_EQ(NAMES(patterns[1]), c.GIF) << c.ROOM;
        EXPECT_EQ(NAMES(patterns[2]), c.BMP) << c.ROOM;
    }
}

TEST_F(PosixDir, APlannedFolderThatCannotBeOpenedGivesItsCodeToEachPattern) {
    // The folder "no" is never made, so both patterns must report the failed opening, not the 18
    // of an empty result.
    const std::vector<std::string> patterns{DIR.PATH() + "/no/*.jpg", DIR.PATH() + "/no/*.gif"};
    host::plan_listing(patterns, host::ANYFILE, 1000);
    EXPECT_EQ(NAMES(patterns[0]), std::vector<std::string>{"code 3"});
    EXPECT_EQ(NAMES(patterns[1]), std::vector<std::string>{"code 3"});
}

} // namespace
