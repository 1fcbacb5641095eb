/*
 * Writes a manifest built in memory as text, parses it back and compares the two field by field,
 * then feeds the parser handwritten lines and counts the files it lists. The first half covers
 * names that hold the format's own separators, the second lines that must be dropped whole, in
 * both formats the parser reads.
 */
#include "web/manifest.h"

#include <gtest/gtest.h>

namespace {

TEST(Manifest, ReadsBackWhatItWroteWithAwkwardNames) {
    web::Manifest written;
    // This reference holds only until album_of adds another album, which inserts into a sorted
    // vector and moves its elements. So coast is filled completely before "a hill" is added.
    web::AlbumListing &coast = web::album_of(written, "coast");
    // A tab ends a field and a newline ends a line, so this title comes back only if both are
    // escaped.
    coast.title = "Our <i>coast</i>\tand\nbay";
    coast.first_page = "coast.htm";
    coast.thumb = "thumbs/IMG 001.JPG";
    coast.thumb_width = 427;
    coast.thumb_height = 320;
    // The numbers reach the edges: the largest 64-bit inode, a time before 1970, and a change time
    // too large for 32 bits. A bare % in a name would make the parser refuse the line, so it must
    // be escaped too.
    coast.files = {
        {.file = "IMG 001.JPG",
         .source = "IMG 001.JPG",
         .stamp = {.device = 2049,
                   .inode = 18'446'744'073'709'551'615ULL,
                   .size = 4'500'000,
                   .mtime = {1'700'000'000, 123'456'789},
                   .ctime = {10'413'792'000, 5}},
         .copy_size = 310'000,
         .copy_mtime = {1'700'000'000, 0},
         .width = 1013,
         .height = 760},
        {.file = "thumbs/tab\there%.jpg",
         .source = "tab\there%.jpg",
         .stamp = {.size = web::unfinished, .mtime = {-1, 500'000'000}, .ctime = {0, 1}},
         .width = 427,
         .height = 320},
        {.file = "line\nend.gif", .source = "line\nend.gif"},
        {.file = "coast.htm", .source = "coast.txt"},
    };
    // Added second but sorted first, which the check of albums[0] relies on.
    web::album_of(written, "a hill").files = {{.file = "a hill.htm", .source = "a hill.txt"}};
    const web::Manifest back = web::parse_manifest(web::manifest_text(written));
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(back.albums.size(), 2U);
    EXPECT_EQ(back.albums[0].base, "a hill");
    for (std::size_t a = 0; a < back.albums.size(); ++a) {
        const web::AlbumListing &was = written.albums[a];
        const web::AlbumListing &is = back.albums[a];
        EXPECT_EQ(is.base, was.base);
        EXPECT_EQ(is.title, was.title);
        EXPECT_EQ(is.first_page, was.first_page);
        EXPECT_EQ(is.thumb, was.thumb);
        EXPECT_EQ(std::pair(is.thumb_width, is.thumb_height),
                  std::pair(was.thumb_width, was.thumb_height));
        ASSERT_EQ(is.files.size(), was.files.size());
        for (std::size_t i = 0; i < was.files.size(); ++i) {
            EXPECT_EQ(is.files[i].file, was.files[i].file);
            EXPECT_EQ(is.files[i].source, was.files[i].source);
            EXPECT_EQ(is.files[i].stamp, was.files[i].stamp);
            EXPECT_EQ(is.files[i].copy_size, was.files[i].copy_size);
            EXPECT_EQ(is.files[i].copy_mtime, was.files[i].copy_mtime);
            EXPECT_EQ(is.files[i].width, was.files[i].width);
            EXPECT_EQ(is.files[i].height, was.files[i].height);
        }
    }
    // Only coast lists coast.htm, and an album's own listing does not count as elsewhere.
    EXPECT_TRUE(web::listed_elsewhere(back, "a hill", "coast.htm"));
    EXPECT_FALSE(web::listed_elsewhere(back, "coast", "coast.htm"));
}

// A manifest is a file in a folder that others may write: whatever it says, only a file of
// the album's folder or of its thumbs folder can be listed for removal.
TEST(Manifest, ListsNothingOutsideTheAlbumFolder) {
    // Each line holds the earlier format's six fields: name, source, size, time, width, height.
    // With eight zeros added it has the fourteen fields that follow the base in the current
    // format, where the last of the six is read as the modification time's seconds; both readings
    // accept -7 there.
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
        {.line = "a.jpg\ta.jpg\t+1\t0\t0\t0", .kept = false},
        {.line = "a.jpg\ta.jpg\t1a\t0\t0\t0", .kept = false},
        {.line = "a.jpg\ta.jpg\t\t0\t0\t0", .kept = false},
        {.line = "a.jpg\ta.jpg\t0\t0\t0\t-", .kept = false},
        {.line = "a.jpg\ta.jpg\t0\t0\t0\t-7", .kept = true},
        {.line = "a.jpg\ta.jpg\t0\t0\t0", .kept = false},
        {.line = "a%2.jpg\ta.jpg\t0\t0\t0\t0", .kept = false},
    };
    // Counts over all albums, as the same file lands under "trip" in one format and under "" in
    // the other.
    const auto files = [](const web::Manifest &m) {
        std::size_t n = 0;
        for (const web::AlbumListing &a : m.albums)
            n += a.files.size();
        return n;
    };
    for (const auto &c : cases) {
        // In this format's file lines, and in the earlier format's, which a run takes over.
        EXPECT_EQ(files(web::parse_manifest("snapleaf web album 2\nfile\ttrip\t" + c.line +
                                            "\t0\t0\t0\t0\t0\t0\t0\t0\n")),
                  c.kept ? 1U : 0U)
            << c.line;
        const web::Manifest earlier = web::parse_manifest("snapleaf web album 1\n" + c.line + "\n");
        EXPECT_EQ(files(earlier), c.kept ? 1U : 0U) << c.line;
        // A refused line adds no album at all, so front() may be called only for a kept one.
        if (c.kept) {
            EXPECT_EQ(earlier.albums.front().base, "");
        }
    }
    // An album line names its first page and thumbnail within the folder too.
    for (const std::string &line : {std::string("album\tt\tT\t../x.htm\t\t0\t0"),
                                    std::string("album\tt\tT\tt.htm\t/a\t0\t0")})
        EXPECT_TRUE(web::parse_manifest("snapleaf web album 2\n" + line + "\n").albums.empty())
            << line;
    // Without a first line naming a known format nothing is read, even if the line itself is well
    // formed.
    EXPECT_TRUE(web::parse_manifest("trip.htm\ttrip.txt\t0\t0\t0\t0\n").albums.empty());
}

} // namespace
