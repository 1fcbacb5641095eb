/*
 * Checks the manifest's text from both sides: a list written by manifest_text must come back equal
 * through parse_manifest, and handwritten lines must be kept or dropped one by one. The second
 * test builds its input by hand because the lines it needs are ones that should not be accepted.
 */
#include "web/manifest.h"

#include <gtest/gtest.h>

namespace {

TEST(Manifest, ReadsBackWhatItWroteWithAwkwardNames) {
    // The names hold a tab, an LF and a %, the very characters that separate fields and lines or
    // begin an escape. The first time needs 64 bits, and the last two files keep the zero
    // defaults.
    const std::vector<web::MadeFile> files = {
        {.file = "IMG 001.JPG",
         .source = "IMG 001.JPG",
         .stamp = {4'500'000, 1'700'000'000'123'456'789},
         .width = 1013,
         .height = 760},
        {.file = "thumbs/tab\there%.jpg",
         .source = "tab\there%.jpg",
         .stamp = {12, 5},
         .width = 427,
         .height = 320},
        {.file = "line\nend.gif", .source = "line\nend.gif"},
        {.file = "trip.htm", .source = "trip.txt"},
    };
    const std::vector<web::MadeFile> back = web::parse_manifest(web::manifest_text(files));
    // Ends the test on a differing count, since the loop below indexes back by the size of files.
    ASSERT_EQ(back.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(back[i].file, files[i].file);
        EXPECT_EQ(back[i].source, files[i].source);
        EXPECT_EQ(back[i].stamp, files[i].stamp);
        EXPECT_EQ(back[i].width, files[i].width);
        EXPECT_EQ(back[i].height, files[i].height);
    }
}

// A manifest is a file in a folder that others may write: whatever it says, only a file of
// the album's folder or of its thumbs folder can be listed for removal.
TEST(Manifest, ListsNothingOutsideTheAlbumFolder) {
    // Each line is put under this valid first line, so a count of 0 comes from the line itself.
    // "a%2.jpg" fails because "." is no hex digit, and the line before it because it has five
    // fields.
    const std::string head = "snapleaf web album 1\n";
    const struct {
        std::string line;
        bool kept;
    } cases[] = {
        {.line = "trip.htm\ttrip.txt\t0\t0\t0\t0", .kept = true},
        {.line = "thumbs/a.jpg\ta.jpg\t1\t2\t3\t4", .kept = true},
        {.line = "../a.jpg\ta.jpg\t1\t2\t3\t4", .kept = false},
        {.line = "%2E%2E%2Fa.jpg\ta.jpg\t1\t2\t3\t4", .kept = false},
        {.line = "/etc/passwd\tx\t0\t0\t0\t0", .kept = false},
        {.line = "thumbs/../x\tx\t0\t0\t0\t0", .kept = false},
        {.line = "thumbs/\tx\t0\t0\t0\t0", .kept = false},
        {.line = "..\tx\t0\t0\t0\t0", .kept = false},
        {.line = ".snapleaf-web\tx\t0\t0\t0\t0", .kept = false},
        {.line = "a.jpg\ta.jpg\tbig\t0\t0\t0", .kept = false},
        {.line = "a.jpg\ta.jpg\t0\t0\t0", .kept = false},
        {.line = "a%2.jpg\ta.jpg\t0\t0\t0\t0", .kept = false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(web::parse_manifest(head + c.line + "\n").size(), c.kept ? 1U : 0U) << c.line;
    // The same line that is kept above counts for nothing without the first line.
    EXPECT_TRUE(web::parse_manifest("trip.htm\ttrip.txt\t0\t0\t0\t0\n").empty());
}

} // namespace
