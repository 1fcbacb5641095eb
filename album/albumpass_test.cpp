/*
 * Runs the album pass on caption text built in memory, then compares the console text that
 * album_run returns and the pages left in the folder with what they should hold. The helpers build
 * the expected markup of a page's head, its foot and the closing page, with CR LF line ends, so a
 * test spells out just the part it is about. The cases turn on where one page ends and the next
 * begins, which depends on blank lines and on the end of the file.
 */
#include "album/albumpass.h"

#include "buildsettings.h"
#include "tests/albumrun.h"
#include "tests/captionfile.h"
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/pagemarkup.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testing_support;

namespace {

// The entry P<i>.JPG, captioned with its number.
Entry numbered(int i) {
    return {"P" + std::to_string(i) + ".JPG", "caption " + std::to_string(i)};
}

int count_of(const std::string &text, const std::string &what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The title is the page's file name and the heading is the album title, so they differ: page 2 of
// album T has "trip2.htm" and "T  part 2".
std::string page_head(const std::string &title, const std::string &heading) {
    return "<HTML>\r\n<HEAD>\r\n<TITLE>" + title + "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<H2>" +
           heading + "</H2>\r\n<BR><BR>\r\n<h3>File created with program snapleaf " +
           std::string(build::page_credit) + "</h3>\r\n<BR><BR>\r\n";
}

// An album page links onward even when it is the last one, since the closing page takes the next
// number.
std::string page_foot(const std::string &next) {
    return "<BR><HL><BR><BR>\r\n<A HREF=\"" + next +
           "\">Next file</A>\r\n<BR><HL><BR><BR>\r\n</BODY>\r\n</HTML>\r\n";
}

// It has no "Next file" link, which ends the chain.
std::string closing_page(const std::string &title) {
    return page_head(title, "last file") +
           "<H3>This photo collection displayed using</H3>\r\n"
           "<center><H2>SNAPLEAF</H2></center>\r\n<H3>" +
           std::string(build::closing_credit) + "</H3>\r\n<H3><A HREF=\"" +
           std::string(build::web_address) + "\">" + std::string(build::web_link_text) +
           "</A></H3>\r\n</BODY>\r\n</HTML>\r\n";
}

class AlbumPass : public ::testing::Test {
  protected:
    // The default root gives the names trip.htm, trip2.htm and so on. gtest builds a new fixture
    // for each test, so dir is new each time too.
    std::string run(const std::string &captions) { return album_run(captions); }
    ScratchDir dir;
};

TEST_F(AlbumPass, TwelveEntriesMakeTwoPagesAndAClosingPage) {
    const std::string text = CaptionFile("Summer trip")
                                 .entries(1, 10,
                                          [](int i) {
                                              char name[16];
                                              std::snprintf(name, sizeof name, "IMG%03d.JPG", i);
                                              return Entry{name, "Picture " + std::to_string(i)};
                                          })
                                 .entry({"IMG011.JPG", "Old town", {"near the river"}})
                                 .entry({"IMG012.JPG", "Sunset"})
                                 .text();
    // The closing page, trip3.htm, is written but never shown on the console.
    EXPECT_EQ(run(text), "trip.htm trip2.htm ");
    std::string page = get_file("trip2.htm");
    // The credit comes from the build settings, so it is swapped for a fixed word that the fixture
    // can hold.
    const std::string credit(build::page_credit);
    page.replace(page.find(credit), credit.size(), "CREDIT");
    EXPECT_EQ(page, get_file(SNAPLEAF_SOURCE_DIR "/tests/fixtures/trip2.htm"));
    EXPECT_EQ(get_file("trip3.htm"), closing_page("trip3.htm"));
    EXPECT_EQ(count_of(get_file("trip.htm"), "<BR><BR></LI>"), 10);
    EXPECT_FALSE(exists("trip4.htm"));
}

// The tenth blank line both fills the page and ends the file, so no second album page is begun.
TEST_F(AlbumPass, ExactlyTenEntriesMakeOnePage) {
    EXPECT_EQ(run(CaptionFile("T").entries(1, 10, numbered).text()), "trip.htm ");
    EXPECT_THAT(get_file("trip.htm"), HasSubstr(page_foot("trip2.htm")));
    EXPECT_EQ(get_file("trip2.htm"), closing_page("trip2.htm"));
}

// Page 1 stops at ten items with blank lines still unread, so the file is not at its end and
// another page starts. Blank lines at the top of a page close no item, hence the empty list.
TEST_F(AlbumPass, TwoTrailingBlankLinesAfterTenEntriesGiveAnEmptySecondPage) {
    EXPECT_EQ(run(CaptionFile("T").entries(1, 10, numbered).blank().blank().text()),
              "trip.htm trip2.htm ");
    EXPECT_EQ(get_file("trip2.htm"),
              page_head("trip2.htm", "T  part 2") + "<UL>\r\n</UL>\r\n" + page_foot("trip3.htm"));
    EXPECT_EQ(get_file("trip3.htm"), closing_page("trip3.htm"));
}

// P1 and the extra blank line make two closings, and P2 to P9 bring them to ten with nine images.
// P10 and P11 move to page 2.
TEST_F(AlbumPass, BlankLinesInARowEachCloseAnItemAndCountTowardThePage) {
    run(CaptionFile("T").entry({"P1.JPG", "a"}).blank().entries(2, 11, numbered).text());
    const std::string first = get_file("trip.htm");
    EXPECT_EQ(count_of(first, "<BR><BR></LI>"), 10);
    EXPECT_EQ(count_of(first, "<LI><IMG"), 9);
    EXPECT_EQ(count_of(get_file("trip2.htm"), "<LI><IMG"), 2);
}

// An item is closed by its blank line alone; the end of the file closes just the list.
TEST_F(AlbumPass, ALastEntryWithoutBlankLineStaysOpen) {
    run("T\r\n\r\nA.JPG a\r\nmore");
    EXPECT_EQ(get_file("trip.htm"), page_head("trip.htm", "T") + "<UL>\r\n" +
                                        item("A.JPG", "A.JPG a") + "more\r\n</UL>\r\n" +
                                        page_foot("trip2.htm"));
}

// The end of the file is tested after a page is written, so one page appears even without entries.
TEST_F(AlbumPass, OnlyATitleGivesAnEmptyPageAndTheClosingPage) {
    EXPECT_EQ(run("Just a title\r\n"), "trip.htm ");
    EXPECT_EQ(get_file("trip.htm"),
              page_head("trip.htm", "Just a title") + "<UL>\r\n</UL>\r\n" + page_foot("trip2.htm"));
    EXPECT_EQ(get_file("trip2.htm"), closing_page("trip2.htm"));
}

TEST_F(AlbumPass, AnEmptyTitleKeepsThePartHeadingsBlanks) {
    run(CaptionFile("").entries(1, 11, numbered).text());
    EXPECT_THAT(get_file("trip.htm"), HasSubstr("<H2></H2>\r\n"));
    EXPECT_THAT(get_file("trip2.htm"), HasSubstr("<H2>  part 2</H2>\r\n"));
}

// 125 entries fill twelve pages and leave five items for page 13, so breaks fall after pages 6 and
// 12 and the closing page is number 14.
TEST_F(AlbumPass, TheProgressLineBreaksAfterEverySixthPage) {
    const std::string shown = run(CaptionFile("T").entries(1, 125, numbered).text());
    EXPECT_EQ(shown, "trip.htm trip2.htm trip3.htm trip4.htm trip5.htm trip6.htm \r\n"
                     "trip7.htm trip8.htm trip9.htm trip10.htm trip11.htm trip12.htm \r\n"
                     "trip13.htm ");
    EXPECT_EQ(get_file("trip14.htm"), closing_page("trip14.htm"));
    EXPECT_THAT(get_file("trip12.htm"), HasSubstr("<H2>T  part 12</H2>"));
}

// Blanks around a line are stripped, but those inside it and the author's markup stay.
TEST_F(AlbumPass, NamesAndMarkupAreWrittenAsTyped) {
    run("<b>Trip</b>\r\n\r\n  img00000001.jpeg  <i>bold</i> & \"quoted\"  \r\n<a "
        "href=x>link</a>\r\n\r\n");
    const std::string page = get_file("trip.htm");
    EXPECT_THAT(page, HasSubstr("<H2><b>Trip</b></H2>"));
    EXPECT_THAT(
        page, HasSubstr("\r\nimg00000001.jpeg\"><BR>img00000001.jpeg  <i>bold</i> & \"quoted\"\r\n"
                        "<a href=x>link</a>\r\n"));
}

// The new run makes page 1 and a closing page 2. It replaces files of those names and removes no
// others.
TEST_F(AlbumPass, OldPagesAboveTheNewClosingPageStayUntouched) {
    put_file("trip5.htm", "old page");
    put_file("trip2.htm", "old second page");
    run("T\r\n\r\nA.JPG a\r\n\r\n");
    EXPECT_EQ(get_file("trip5.htm"), "old page");
    EXPECT_EQ(get_file("trip2.htm"), closing_page("trip2.htm"));
}

// At ten items a page this fills 32768 pages, one more than a signed 16-bit counter can number.
// Such a counter would wrap to -32768, the name that must not exist.
TEST_F(AlbumPass, PageNumbersKeepRisingPast32767) {
    const std::string text =
        CaptionFile("T", "\n").entries(1, 32768 * 10, [](int) { return Entry{"x"}; }).text();
    album_run(text, "p");
    EXPECT_THAT(get_file("p32768.htm"), HasSubstr("<H2>T  part 32768</H2>"));
    EXPECT_EQ(get_file("p32769.htm"), closing_page("p32769.htm"));
    EXPECT_THAT(get_file("p.htm"), HasSubstr("<H2>T</H2>"));
    EXPECT_FALSE(exists("p-32768.htm"));
}

} // namespace
