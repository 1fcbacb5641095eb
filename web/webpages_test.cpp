/*
 * Renders albums built in memory and searches the HTML for exact fragments, so a changed blank or
 * attribute order inside a fragment fails a test. The page tests take an album from album_of,
 * sometimes alter its fields, and pass it to album_page, which returns the page as a string.
 * language_tag and plain_text are called directly on tables or pairs of input and expected output.
 * The tests share no state, so their order does not matter.
 */
#include "web/webpages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using testing::Not;

namespace {

// Picture k sits at index k - 1 and carries k in its name and caption, which lets a test tell
// pictures apart. The tags in the title, the blank in the name and the two-byte letter in the
// caption make the pages' escaping visible.
web::Album album_of(std::size_t pictures) {
    web::Album album{
        .title = "Trip <i>south</i>", .base = "trip", .pictures = {}, .locale_language = ""};
    for (std::size_t k = 1; k <= pictures; ++k) {
        const std::string name = "IMG " + std::to_string(k) + ".jpg";
        // The blank after \xA9 ends the hex escape; a digit or a letter from a to f there would be
        // read as part of it.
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

TEST(WebPages, PagesAreCountedTenPicturesAPageAndTheContents) {
    // An empty album still has its contents page; 10 pictures fill one page, and the eleventh
    // opens another: 2 + 1 = 3.
    EXPECT_EQ(web::page_count(album_of(0)), 1U);
    EXPECT_EQ(web::page_count(album_of(10)), 2U);
    EXPECT_EQ(web::page_count(album_of(11)), 3U);
}

TEST(WebPages, APictureShowsItsSizeCaptionAndPlace) {
    const web::Album album = album_of(12);
    const std::string first = web::album_page(album, 1);
    EXPECT_THAT(first, HasSubstr("<!DOCTYPE html>\n"));
    EXPECT_THAT(first, HasSubstr("<meta charset=\"utf-8\">"));
    EXPECT_THAT(first, HasSubstr("<meta name=\"viewport\" content=\"width=device-width, "
                                 "initial-scale=1\">"));
    EXPECT_THAT(first, HasSubstr("<title>Trip south</title>"));
    EXPECT_THAT(first, Not(HasSubstr("<script")));
    // The blank in the file name becomes %20 in both links. The alt text is the caption without
    // its tags, while the figcaption keeps them.
    EXPECT_THAT(first, HasSubstr("<figure id=\"p1\"><a href=\"IMG%201.jpg\"><img "
                                 "src=\"IMG%201.jpg\" width=\"1013\" height=\"760\" "
                                 "alt=\"Caf\xC3\xA9 no 1\"></a>\n"
                                 "<figcaption>Caf\xC3\xA9 <b>no 1</b></figcaption>"));
    // The tag closing right after the alt text shows that picture 2 has no loading attribute; lazy
    // loading is expected from picture 3 on.
    EXPECT_THAT(first, HasSubstr("alt=\"Caf\xC3\xA9 no 2\">"));
    EXPECT_THAT(first, HasSubstr("alt=\"Caf\xC3\xA9 no 3\" loading=\"lazy\"></a>"));
    EXPECT_THAT(first, Not(HasSubstr("id=\"p11\"")));
    const std::string second = web::album_page(album, 2);
    // The title element takes the album title without its tags, the heading takes it with them.
    // Ids go on counting across pages, so page 2 starts at p11.
    EXPECT_THAT(second, HasSubstr("<title>Trip south  part 2</title>"));
    EXPECT_THAT(second, HasSubstr("<h1>Trip <i>south</i>  part 2</h1>"));
    EXPECT_THAT(second, HasSubstr("<figure id=\"p11\"><a href=\"IMG%2011.jpg\"><img "
                                  "src=\"IMG%2011.jpg\""));
}

// Twelve pictures make three pages: trip.htm, whose name has no number, trip2.htm and the contents
// page trip3.htm. A target that does not exist, or is the page itself, is a span instead of a
// link.
TEST(WebPages, EveryPageLeadsEverywhereAboveAndBelowAndInItsHead) {
    const web::Album album = album_of(12);
    const struct {
        std::size_t page;
        std::string nav;
        // Running from </title> to <style>, the string also fails on a link too many, such as a
        // prev on page 1.
        std::string head_links;
    } cases[] = {
        {.page = 1,
         .nav = "<span>First</span><span>Previous</span>"
                "<a href=\"trip2.htm\">Next</a><a href=\"trip3.htm\">All pictures</a>"
                "<span aria-current=\"page\">page 1 of 3</span>",
         .head_links = "</title>\n<link rel=\"next\" href=\"trip2.htm\">\n<style>"},
        {.page = 2,
         .nav = "<a href=\"trip.htm\">First</a><a href=\"trip.htm\">Previous</a>"
                "<a href=\"trip3.htm\">Next</a><a href=\"trip3.htm\">All pictures</a>"
                "<span aria-current=\"page\">page 2 of 3</span>",
         .head_links = "</title>\n<link rel=\"prev\" href=\"trip.htm\">\n"
                       "<link rel=\"next\" href=\"trip3.htm\">\n<style>"},
        {.page = 3,
         .nav = "<a href=\"trip.htm\">First</a><a href=\"trip2.htm\">Previous</a>"
                "<span>Next</span><span>All pictures</span>"
                "<span aria-current=\"page\">page 3 of 3</span>",
         .head_links = "</title>\n<link rel=\"prev\" href=\"trip2.htm\">\n<style>"},
    };
    for (const auto &c : cases) {
        const std::string page = web::album_page(album, c.page);
        // The bar must occur twice, above and below the pictures. The ASSERT has to come before
        // the second search: with at equal to npos, at + 1 would wrap to 0 and search from the
        // start again.
        const std::size_t at = page.find(c.nav);
        ASSERT_NE(at, std::string::npos) << c.page;
        EXPECT_NE(page.find(c.nav, at + 1), std::string::npos) << c.page;
        EXPECT_THAT(page, HasSubstr(c.head_links)) << c.page;
    }
}

// The title's opening tag wins over the locale. The attribute may be in capitals, in single quotes
// or unquoted, and blanks may precede the tag. A tag after text does not count, nor does lang=
// inside another attribute's value; the lone x is not a well-formed tag, so that case falls back
// to en.
TEST(WebPages, PagesAreInTheTitlesLanguageElseTheLocalesElseNone) {
    const struct {
        std::string title;
        std::string locale_language;
        std::string html;
    } cases[] = {
        {.title = "<span lang=\"fr\">\xC3\x89t\xC3\xA9</span>",
         .locale_language = "de-AT",
         .html = "<html lang=\"fr\">"},
        {.title = " <h2 class=x LANG='pt-BR'>Ver\xC3\xA3o",
         .locale_language = "",
         .html = "<html lang=\"pt-BR\">"},
        {.title = "<b lang=fr-CA>Hiver</b>",
         .locale_language = "",
         .html = "<html lang=\"fr-CA\">"},
        {.title = "Trip", .locale_language = "de-AT", .html = "<html lang=\"de-AT\">"},
        {.title = "Trip <i lang=\"it\">estate</i>", .locale_language = "", .html = "<html>"},
        {.title = "<i lang=\"x\" onload=\"y\">",
         .locale_language = "en",
         .html = "<html lang=\"en\">"},
        {.title = "<i lang=\"en\\\"x\">", .locale_language = "", .html = "<html>"},
        {.title = "<i title=\"lang=fr\">", .locale_language = "", .html = "<html>"},
        {.title = "", .locale_language = "", .html = "<html>"},
    };
    for (const auto &c : cases) {
        web::Album album = album_of(1);
        album.title = c.title;
        album.locale_language = c.locale_language;
        // With one picture, page 1 is the picture page and page 2 the contents page, so both kinds
        // are checked.
        for (std::size_t n = 1; n <= 2; ++n)
            EXPECT_THAT(web::album_page(album, n), HasSubstr("<!DOCTYPE html>\n" + c.html + "\n"))
                << c.title;
    }
}

// What follows a dot or an @ is dropped, and case is normalised: EN_us gives en-US. A territory
// may be three digits, as in es_419. A bad territory costs only itself, so de_D1 gives de, but a
// bad language leaves the whole tag empty.
TEST(WebPages, ALocaleNamesItsLanguageAndTerritory) {
    const struct {
        std::string_view locale;
        std::string tag;
    } cases[] = {
        {.locale = "fr_FR.UTF-8", .tag = "fr-FR"},
        {.locale = "de_AT.ISO-8859-15@euro", .tag = "de-AT"},
        {.locale = "sr_RS@latin", .tag = "sr-RS"},
        {.locale = "ast_ES.UTF-8", .tag = "ast-ES"},
        {.locale = "pt", .tag = "pt"},
        {.locale = "EN_us", .tag = "en-US"},
        {.locale = "es_419", .tag = "es-419"},
        {.locale = "C", .tag = ""},
        {.locale = "C.UTF-8", .tag = ""},
        {.locale = "POSIX", .tag = ""},
        {.locale = "", .tag = ""},
        {.locale = "/usr/lib/locale/x", .tag = ""},
        {.locale = "de_D1", .tag = "de"},
        {.locale = "en\"_US", .tag = ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(web::language_tag(c.locale), c.tag) << c.locale;
}

TEST(WebPages, TheContentsPageLinksEveryThumbnailToItsPlace) {
    web::Album album = album_of(11);
    // Index 10 is picture 11, the only one on page 2. Its & and quote must come out as %26 and %22
    // in the link but as entities in the alt text.
    album.pictures[10].name = "a&b\"c.gif";
    album.pictures[10].thumb = "a&b\"c.gif";
    // Without a caption the alt text falls back to the file name less its extension.
    album.pictures[10].caption = "";
    const std::string contents = web::album_page(album, 3);
    EXPECT_THAT(contents, HasSubstr("<title>Trip south  all pictures</title>"));
    EXPECT_THAT(contents, HasSubstr("<li><a href=\"trip.htm#p1\"><img src=\"thumbs/IMG%201.jpg\" "
                                    "width=\"427\" height=\"320\" alt=\"Caf\xC3\xA9 no 1\"></a>"));
    // Picture 10 is the last on page 1, so its link still goes to trip.htm, and picture 11's to
    // trip2.htm.
    EXPECT_THAT(contents, HasSubstr("<li><a href=\"trip.htm#p10\">"));
    EXPECT_THAT(contents, HasSubstr("<li><a href=\"trip2.htm#p11\"><img src=\"a%26b%22c.gif\" "
                                    "width=\"427\" height=\"320\" alt=\"a&amp;b&quot;c\" "
                                    "loading=\"lazy\"></a>"));
    EXPECT_THAT(contents, HasSubstr("This photo collection displayed using SNAPLEAF"));
}

TEST(WebPages, PlainTextDropsTagsAndKeepsAttributesWhole) {
    // White space at both ends goes and the line break becomes one blank. The entity already there
    // is not escaped again, while the bare quotes and the stray > are.
    EXPECT_EQ(web::plain_text("  A <b>bold</b>er\n<i>way</i> &amp; \"so\" 1 > 0 "),
              "A bolder way &amp; &quot;so&quot; 1 &gt; 0");
    EXPECT_EQ(web::plain_text("<img src=x onerror=\"y\">"), "");
    // A tag ends at its first >, quoted or not; one never closed takes the rest with it.
    EXPECT_EQ(web::plain_text("Lake\t\r\n<b title=\"x > y\"\">view"), "Lake y&quot;&quot;&gt;view");
    // The blank before the unclosed tag ends up last in the text and is trimmed as well.
    EXPECT_EQ(web::plain_text("Lake <b unclosed"), "Lake");
}

} // namespace
