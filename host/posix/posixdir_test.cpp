/*
 * Runs the FINDFIRST and FINDNEXT search, and the listings planned ahead by plan_listing, on real
 * files in a scratch folder. Files are made by bare name but searched for through dir.path(), so
 * the tests rely on the scratch folder being the current one. Results come back in two places, the
 * SEARCHREC and the shared DOSERROR, which the helpers read before the next search call replaces
 * it.
 */
#include "host/posix/posixdir.h"

#include "host/services/dirsearch.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace testing_support;

namespace {

struct Found {
    std::string name;
    int attr;
    // Lets EXPECT_EQ compare whole vectors, so a wrong order, an extra entry or a wrong attribute
    // each fail the test.
    bool operator==(const Found &) const = default;
};

// Runs one search to its end. The code of the start goes out through first, since DOSERROR holds
// the last FINDNEXT's code by the time this returns.
std::vector<Found> listing(const std::string &pattern, std::uint16_t attr, int &first) {
    host::SEARCHREC r;
    std::vector<Found> out;
    host::FINDFIRST(pattern, attr, r);
    first = host::DOSERROR;
    while (host::DOSERROR == 0) {
        out.push_back({r.NAME.str(), r.ATTR});
        host::FINDNEXT(r);
    }
    // A failed start skips the loop and leaves its own code, such as 3, in DOSERROR; only a search
    // that began must have ended with 18.
    if (first == 0) {
        EXPECT_EQ(host::DOSERROR, 18);
    }
    // Reached after a failed start too, so a record whose FINDFIRST gave 3 must also answer 18
    // here.
    host::FINDNEXT(r);
    EXPECT_EQ(host::DOSERROR, 18); // past the end it stays 18
    return out;
}

class PosixDir : public ::testing::Test {
  protected:
    ScratchDir dir;
};

// How each entry is judged is the folder scan's (folderscan_test.cpp); here, what the search
// makes of it.
TEST_F(PosixDir, ListsMatchingEntriesInByteOrderOfTheirNamesWithoutSizes) {
    put_file("b.JPG", "12345");
    put_file("a.jpg", "");
    put_file(".hidden.jpg", "x");
    ::mkdir("OLD.JPG", 0755);
    put_file("photo.jpeg", "");
    put_file("Summer holiday.jpg", "");
    int first = -1;
    const auto found = listing(dir.path() + "/*.jpg", host::ANYFILE, first);
    EXPECT_EQ(first, 0);
    // Bytes decide the order: '.' is 0x2E, 'O' 0x4F, 'S' 0x53 and 'a' 0x61, so capitals precede
    // small letters. The mask ignores case, yet photo.jpeg does not match it.
    const std::vector<Found> expected{
        {".hidden.jpg", host::HIDDEN | host::ARCHIVE},
        {"OLD.JPG", host::DIRECTORY},
        {"Summer holiday.jpg", host::ARCHIVE},
        {"a.jpg", host::ARCHIVE},
        {"b.JPG", host::ARCHIVE},
    };
    EXPECT_EQ(found, expected);
}

TEST_F(PosixDir, MaskLeavesOutHiddenAndDirectoriesUnlessAsked) {
    put_file("a.gif", "");
    put_file(".b.gif", "");
    ::mkdir("c.gif", 0755);
    int first = -1;
    const auto found = listing(dir.path() + "/*.gif", 0, first);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "a.gif");
    EXPECT_TRUE(listing(dir.path() + "/*.gif", host::VOLUMEID, first).empty());
    EXPECT_EQ(first, 18);
}

TEST_F(PosixDir, CodesForNoMatchAndMissingDirectory) {
    int first = -1;
    EXPECT_TRUE(listing(dir.path() + "/*.bmp", host::ANYFILE, first).empty());
    EXPECT_EQ(first, 18);
    listing(dir.path() + "/nodir/*.bmp", host::ANYFILE, first);
    EXPECT_EQ(first, 3);
    listing("", host::ANYFILE, first);
    EXPECT_EQ(first, 3);
}

TEST_F(PosixDir, TwoSearchesRunSideBySide) {
    put_file("1.bmp", "");
    put_file("2.bmp", "");
    host::SEARCHREC a;
    host::SEARCHREC b;
    host::FINDFIRST(dir.path() + "/*.bmp", host::ANYFILE, a);
    host::FINDFIRST(dir.path() + "/*.bmp", host::ANYFILE, b);
    // Only a moves on; b, started later on the same pattern, must keep its first name, so neither
    // record may disturb the other's position.
    host::FINDNEXT(a);
    EXPECT_EQ(a.NAME, std::string_view("2.bmp"));
    EXPECT_EQ(b.NAME, std::string_view("1.bmp"));
}

// Names from FINDFIRST and FINDNEXT for one pattern, "code N" when the start gives N.
std::vector<std::string> found_names(const std::string &pattern) {
    host::SEARCHREC r;
    host::FINDFIRST(pattern, host::ANYFILE, r);
    if (host::DOSERROR != 0) return {"code " + std::to_string(host::DOSERROR)};
    std::vector<std::string> names;
    // FINDFIRST has already put a name in r, so it is stored before each FINDNEXT.
    for (; host::DOSERROR == 0; host::FINDNEXT(r))
        names.push_back(r.NAME.str());
    return names;
}

TEST_F(PosixDir, APlannedListingReadsTheFolderOnceForAllItsPatterns) {
    for (const char *f : {"c.jpg", "a.JPG", "x.gif", "b.jpg", "z.BMP", "y.bmp"})
        put_file(f, "");
    const std::vector<std::string> patterns{dir.path() + "/*.jpg", dir.path() + "/*.gif",
                                            dir.path() + "/*.bmp", dir.path() + "/*.png"};
    host::plan_listing(patterns, host::ANYFILE, 1000);
    EXPECT_EQ(found_names(patterns[0]), (std::vector<std::string>{"a.JPG", "b.jpg", "c.jpg"}));
    put_file("new.gif", ""); // after the one read: the later patterns do not see it
    put_file("new.bmp", "");
    EXPECT_EQ(found_names(patterns[1]), std::vector<std::string>{"x.gif"});
    EXPECT_EQ(found_names(patterns[2]), (std::vector<std::string>{"y.bmp", "z.BMP"}));
    EXPECT_EQ(found_names(patterns[3]), std::vector<std::string>{"code 18"});
    // Served once: asked again, a pattern is searched anew.
    EXPECT_EQ(found_names(patterns[1]), (std::vector<std::string>{"new.gif", "x.gif"}));
}

TEST_F(PosixDir, APlannedListingKeepsOnlyWhatItsRoomHoldsInDeliveryOrder) {
    for (const char *f : {"j3.jpg", "j1.jpg", "g2.gif", "j2.jpg", "b1.bmp", "g1.gif"})
        put_file(f, "");
    const std::vector<std::string> patterns{dir.path() + "/*.jpg", dir.path() + "/*.gif",
                                            dir.path() + "/*.bmp"};
    // The room is shared by the patterns in their order, then by name: with 4, three go to the jpg
    // files, one to g1.gif and none to the bmp.
    const struct {
        int room;
        std::vector<std::string> jpg, gif, bmp;
    } cases[] = {
        {0, {"code 18"}, {"code 18"}, {"code 18"}},
        {2, {"j1.jpg", "j2.jpg"}, {"code 18"}, {"code 18"}},
        {4, {"j1.jpg", "j2.jpg", "j3.jpg"}, {"g1.gif"}, {"code 18"}},
        {6, {"j1.jpg", "j2.jpg", "j3.jpg"}, {"g1.gif", "g2.gif"}, {"b1.bmp"}},
    };
    for (const auto &c : cases) {
        // Each round asks every pattern just once, using up its plan; a second asking would search
        // the folder anew and ignore the room.
        host::plan_listing(patterns, host::ANYFILE, c.room);
        EXPECT_EQ(found_names(patterns[0]), c.jpg) << c.room;
        EXPECT_EQ(found_names(patterns[1]), c.gif) << c.room;
        EXPECT_EQ(found_names(patterns[2]), c.bmp) << c.room;
    }
}

TEST_F(PosixDir, APlannedFolderThatCannotBeOpenedGivesItsCodeToEachPattern) {
    // The missing folder must give 3 to both patterns, not 18 as for a pattern without matches.
    const std::vector<std::string> patterns{dir.path() + "/no/*.jpg", dir.path() + "/no/*.gif"};
    host::plan_listing(patterns, host::ANYFILE, 1000);
    EXPECT_EQ(found_names(patterns[0]), std::vector<std::string>{"code 3"});
    EXPECT_EQ(found_names(patterns[1]), std::vector<std::string>{"code 3"});
}

} // namespace
