/*
 * Checks the pages as text, by looking for exact pieces of HTML in what album_page returns for
 * small made-up albums. album_of builds an album of any length, and the tests choose lengths
 * around the limit of ten pictures a page. The expected pieces therefore fix the order of
 * attributes and the line breaks too, and a change of markup in the page builder has to be matched
 * here.
 */
#include "web/webpages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using testing::Not;

namespace {

// The data is chosen to exercise the escaping: a space in each file name, a tag in the title, and
// tags and a two-byte UTF-8 character in each caption. Names count from 1, so "IMG 1.jpg" is at
// index 0 and has the id p1.
web::Album album_of(std::size_t pictures) {
    web::Album album{.title = "Trip <i>south</i>", .base = "trip", .pictures = {}};
    for (std::size_t k = 1; k <= pictures; ++k) {
        const std::string name = "IMG " + std::to_string(k) + ".jpg";
        album.pictures.push_back({.name = name,
                                  .caption = "Caf\xC3\xA9 <b>no " + std::to_string(k) + "</b>",
                                  .width = 1013,
                                  .height = 760,
                                  .thumb = "thumbs/" + name,
                                  .thumb_width = 427,
                                  .thumb_height = 320});
    }
    return album;
}

TEST(WebPages, PagesAreNamedAndCountedAsARunNamesThem) {
    // The limits of the rounding: no pictures, one exactly full page, and one picture too many for
    // it.
    EXPECT_EQ(web::page_count(album_of(0)), 1U);
    EXPECT_EQ(web::page_count(album_of(10)), 2U);
    EXPECT_EQ(web::page_count(album_of(11)), 3U);
    EXPECT_EQ(web::page_name("trip", 1), "trip.htm");
    EXPECT_EQ(web::page_name("trip", 12), "trip12.htm");
}

TEST(WebPages, APictureShowsItsSizeCaptionAndPlace) {
    // Twelve pictures make three pages: ten pictures, then two, then the contents.
    const web::Album album = album_of(12);
    const std::string first = web::album_page(album, 1);
    EXPECT_THAT(first, HasSubstr("<!DOCTYPE html>\n"));
    EXPECT_THAT(first, HasSubstr("<meta charset=\"utf-8\">"));
    EXPECT_THAT(first, HasSubstr("<meta name=\"viewport\" content=\"width=device-width, "
                                 "initial-scale=1\">"));
    EXPECT_THAT(first, HasSubstr("<title>Trip south</title>"));
    EXPECT_THAT(first, Not(HasSubstr("<script")));
    EXPECT_THAT(first, HasSubstr("<figure id=\"p1\"><img src=\"IMG%201.jpg\" width=\"1013\" "
                                 "height=\"760\" alt=\"Caf\xC3\xA9 no 1\">\n"
                                 "<figcaption>Caf\xC3\xA9 <b>no 1</b></figcaption>"));
    // The > straight after the alt text shows that the second picture has no loading attribute;
    // the third is the first to get one.
    EXPECT_THAT(first, HasSubstr("alt=\"Caf\xC3\xA9 no 2\">"));
    EXPECT_THAT(first, HasSubstr("alt=\"Caf\xC3\xA9 no 3\" loading=\"lazy\">"));
    EXPECT_THAT(first, Not(HasSubstr("id=\"p11\"")));
    const std::string second = web::album_page(album, 2);
    // The same heading loses its tags in the title and keeps them in the h1.
    EXPECT_THAT(second, HasSubstr("<title>Trip south  part 2</title>"));
    EXPECT_THAT(second, HasSubstr("<h1>Trip <i>south</i>  part 2</h1>"));
    EXPECT_THAT(second, HasSubstr("<figure id=\"p11\"><img src=\"IMG%2011.jpg\""));
}

TEST(WebPages, EveryPageLeadsEverywhereAboveAndBelow) {
    const web::Album album = album_of(12);
    // The first, middle and last page between them show each link both linked and unlinked. On
    // page 3 "Next" has no target, and "All pictures" is the page itself.
    const struct {
        std::size_t page;
        std::string nav;
    } cases[] = {
        {.page = 1,
         .nav = "<span class=\"off\">First</span><span class=\"off\">Previous</span>"
                "<a href=\"trip2.htm\">Next</a><a href=\"trip3.htm\">All pictures</a>"
                "<span>page 1 of 3</span>"},
        {.page = 2,
         .nav = "<a href=\"trip.htm\">First</a><a href=\"trip.htm\">Previous</a>"
                "<a href=\"trip3.htm\">Next</a><a href=\"trip3.htm\">All pictures</a>"
                "<span>page 2 of 3</span>"},
        {.page = 3,
         .nav = "<a href=\"trip.htm\">First</a><a href=\"trip2.htm\">Previous</a>"
                "<span class=\"off\">Next</span><span class=\"off\">All pictures</span>"
                "<span>page 3 of 3</span>"},
    };
    for (const auto &c : cases) {
        const std::string page = web::album_page(album, c.page);
        const std::size_t at = page.find(c.nav);
        // This must stop the test when the bar is missing: npos + 1 wraps to 0, and the next
        // search would start from the beginning.
        ASSERT_NE(at, std::string::npos) << c.page;
        // Searching on from just past the first match proves that the same bar stands a second
        // time on the page.
        EXPECT_NE(page.find(c.nav, at + 1), std::string::npos) << c.page;
    }
}

TEST(WebPages, TheContentsPageLinksEveryThumbnailToItsPlace) {
    web::Album album = album_of(11);
    // The eleventh picture shows its own file in place of a thumbnail and has no caption, so its
    // name has to serve as alt text. The same name is then expected percent-escaped in src and
    // with entities in alt.
    album.pictures[10].name = "a&b\"c.gif";
    album.pictures[10].thumb = "a&b\"c.gif";
    album.pictures[10].caption = "";
    const std::string contents = web::album_page(album, 3);
    EXPECT_THAT(contents, HasSubstr("<title>Trip south  all pictures</title>"));
    EXPECT_THAT(contents, HasSubstr("<li><a href=\"trip.htm#p1\"><img src=\"thumbs/IMG%201.jpg\" "
                                    "width=\"427\" height=\"320\" alt=\"Caf\xC3\xA9 no 1\"></a>"));
    // The tenth picture is the last that still belongs to page 1; the eleventh must lead to page
    // 2.
    EXPECT_THAT(contents, HasSubstr("<li><a href=\"trip.htm#p10\">"));
    EXPECT_THAT(contents, HasSubstr("<li><a href=\"trip2.htm#p11\"><img src=\"a%26b%22c.gif\" "
                                    "width=\"427\" height=\"320\" alt=\"a&amp;b&quot;c.gif\" "
                                    "loading=\"lazy\"></a>"));
    EXPECT_THAT(contents, HasSubstr("This photo collection displayed using SNAPLEAF"));
}

TEST(WebPages, PlainTextDropsTagsAndKeepsAttributesWhole) {
    // Covers blanks at both ends, a tag inside a word, a line break between words, an entity that
    // must stay as written, and a bare quote and > that must become entities.
    EXPECT_EQ(web::plain_text("  A <b>bold</b>er\n<i>way</i> &amp; \"so\" 1 > 0 "),
              "A bolder way &amp; &quot;so&quot; 1 &gt; 0");
    // A caption of nothing but a tag gives an empty text, the case in which the alt text falls
    // back to the file name.
    EXPECT_EQ(web::plain_text("<img src=x onerror=\"y\">"), "");
}

} // namespace
