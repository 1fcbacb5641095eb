// Linux names end to end: long and case-variant names, roots with a folder part, names a
// browser reads otherwise, roots whose 12th byte falls inside a character, and roots that
// hold control bytes. Every row
// also walks the pages it wrote as a browser would: each "Next file" link and each image
// source, unescaped, must name a file of the folder.
#include "tests/albumrun.h"
#include "tests/captionfile.h"
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/missingreport.h"
#include "tests/pagemarkup.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sys/stat.h>

using namespace testing_support;

namespace {

struct NameRow {
    const char *name = "";
    std::vector<std::string> images = {};  // files made in the folder
    std::string caption_file = "trip.txt"; // where the caption file goes
    std::string captions = {};             // its text
    std::string root = "trip";             // the argument; @DIR@ stands for the folder
    std::string first_page = "trip.htm";   // the first page, which the walk starts from
    std::vector<std::string> absent = {};  // image sources, unescaped, that name no file here
    std::function<void(const std::string &shown)> after = {};
};

void PrintTo(const NameRow &row, std::ostream *os) {
    *os << row.name;
}

std::string image_source(const std::string &written, const std::string &caption) {
    return item(written, caption);
}

std::string next_link(const std::string &written) {
    return "<A HREF=\"" + written + "\">Next file</A>";
}

// Follows the chain from page as a browser does, every link to a page here and the last
// one to the closing page; gives the image sources, unescaped, that name no file here.
std::vector<std::string> walk(std::string page) {
    const std::regex src("SRC=\"\r\n([^\"]*)\"><BR>");
    const std::regex next("<A HREF=\"([^\"]*)\">Next file</A>");
    std::vector<std::string> absent;
    for (int pages = 0; pages < 1000; ++pages) {
        EXPECT_TRUE(exists(page)) << page;
        const std::string text = get_file(page);
        for (std::sregex_iterator it(text.begin(), text.end(), src), end; it != end; ++it)
            if (!exists(unescaped((*it)[1].str()))) absent.push_back(unescaped((*it)[1].str()));
        std::smatch m;
        if (!std::regex_search(text, m, next)) break;
        page = unescaped(m[1].str());
    }
    EXPECT_THAT(get_file(page), HasSubstr("<H2>last file</H2>")) << page;
    return absent;
}

// The title T and eleven entries, so that the album has two pages and the closing page.
const std::string eleven_entries =
    CaptionFile("T", "\n")
        .entries(1, 11,
                 [](int i) {
                     return Entry{"IMG_0001.JPG", "picture " + std::to_string(i)};
                 })
        .text();

const std::string pause_answers = "\r\r"; // answers a pause after the counts, if one comes

std::vector<NameRow> rows() {
    return {
        {.name = "LongNamesThatShareTwelveCharactersStayApart",
         .images = {"IMG_20240101_123456.jpg", "IMG_20240101_555555.jpg"},
         .captions = "T\n\nIMG_20240101_123456.jpg noon\n\nIMG_20240101_999999.jpg later\n",
         .absent = {"IMG_20240101_999999.jpg"},
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("\r\nTotal of 2 unreconciled filenames\r\n"));
                 EXPECT_EQ(get_file("missing.txt"), missing_report({"IMG_20240101_555555.JPG"},
                                                                   {"IMG_20240101_999999.JPG"}));
             }},
        {.name = "ACaptionInAnotherCaseShowsTheFile",
         .images = {"IMG_0001.JPG"},
         .captions = "T\n\nimg_0001.jpg Harbour\n",
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("Total of 0 unreconciled filenames"));
                 EXPECT_FALSE(exists("missing.txt"));
                 EXPECT_THAT(get_file("trip.htm"),
                             HasSubstr(image_source("IMG_0001.JPG", "img_0001.jpg Harbour")));
             }},
        {.name = "CaseVariantsOnDiskMatchTheirOwnCaptions",
         .images = {"pic.jpg", "PIC.JPG", "Pic.jpg"},
         .captions = "T\n\npic.JPG first in byte order\n\npic.jpg exact\n\nPic.jpg exact too\n",
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(
                     shown,
                     HasSubstr("3 Image files in directory\r\n   Total of 0 files not found"));
                 const std::string page = get_file("trip.htm");
                 EXPECT_THAT(page,
                             HasSubstr(image_source("PIC.JPG", "pic.JPG first in byte order")));
                 EXPECT_THAT(page, HasSubstr(image_source("pic.jpg", "pic.jpg exact")));
                 EXPECT_THAT(page, HasSubstr(image_source("Pic.jpg", "Pic.jpg exact too")));
             }},
        {.name = "ARootWithAFolderPartWritesItsPagesHere",
         .images = {"IMG_0001.JPG"},
         .caption_file = "captions/trip.txt",
         .captions = eleven_entries,
         .root = "captions/trip",
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("File : captions/trip.txt OPEN FOR INPUT\r\n"));
                 EXPECT_THAT(shown, HasSubstr("\r\ntrip.htm trip2.htm "));
                 EXPECT_THAT(get_file("trip.htm"), HasSubstr(next_link("trip2.htm")));
                 EXPECT_THAT(get_file("trip3.htm"), HasSubstr("<TITLE>trip3.htm</TITLE>"));
                 EXPECT_FALSE(exists("captions/trip.htm"));
             }},
        {.name = "AnAbsoluteRootWritesItsPagesHere",
         .caption_file = "elsewhere/album.txt",
         .captions = "T\n",
         .root = "@DIR@/elsewhere/album",
         .first_page = "album.htm",
         .after =
             [](const std::string &) {
                 EXPECT_TRUE(exists("album2.htm"));
                 EXPECT_FALSE(exists("elsewhere/album.htm"));
             }},
        // The caption file of a root ending in "/" is that folder's ".txt", and the pages
        // have the empty base of an empty root.
        {.name = "ARootEndingInASlashGivesAnEmptyBase",
         .caption_file = "sub/.txt",
         .captions = "T\n",
         .root = "sub/",
         .first_page = ".htm",
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("File : sub/.txt OPEN FOR INPUT\r\n"));
                 EXPECT_THAT(get_file(".htm"), HasSubstr(next_link("2.htm")));
                 EXPECT_FALSE(exists("sub/.htm"));
             }},
        {.name = "NamesABrowserReadsOtherwiseAreEscaped",
         .images = {"party#1.jpg", "x%41.jpg", "q?mark.jpg", "a&copy.jpg", "Caf\xc3\xa9.jpg"},
         .caption_file = "trip#1.txt",
         .captions = "T\n\nparty#1.jpg a & b\n\nx%41.jpg 100%\n\nq?mark.jpg why?\n\na&copy.jpg "
                     "&copy;\n\ncaf\xc3\xa9.jpg caf\xc3\xa9\n\n\n\n\n\n\n\nx%41.jpg on page 2\n",
         .root = "trip#1",
         .first_page = "trip#1.htm",
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("Total of 0 unreconciled filenames"));
                 EXPECT_THAT(shown, HasSubstr("trip#1.htm trip#12.htm "));
                 const std::string page = get_file("trip#1.htm");
                 EXPECT_THAT(page, HasSubstr(image_source("party%231.jpg", "party#1.jpg a & b")));
                 EXPECT_THAT(page, HasSubstr(image_source("x%2541.jpg", "x%41.jpg 100%")));
                 EXPECT_THAT(page, HasSubstr(image_source("q%3Fmark.jpg", "q?mark.jpg why?")));
                 // The name is shown as text, the caption after it as written.
                 EXPECT_THAT(page,
                             HasSubstr(image_source("a%26copy.jpg", "a&amp;copy.jpg &copy;")));
                 EXPECT_THAT(
                     page, HasSubstr(image_source("Caf%C3%A9.jpg", "caf\xc3\xa9.jpg caf\xc3\xa9")));
                 EXPECT_THAT(page, HasSubstr("<TITLE>trip#1.htm</TITLE>"));
                 EXPECT_THAT(page, HasSubstr(next_link("trip%2312.htm")));
                 EXPECT_THAT(get_file("trip#12.htm"), HasSubstr(next_link("trip%2313.htm")));
             }},
        // A colon before the first slash would make the name a scheme's: c:d.gif a "c:" URL.
        {.name = "ColonsMakeNoScheme",
         .images = {"c:d.gif", "http:x.jpg"},
         .caption_file = "a:b.txt",
         .captions = "T\n\nc:d.gif drive\n\nhttp:x.jpg web\n",
         .root = "a:b",
         .first_page = "a:b.htm",
         .after =
             [](const std::string &) {
                 const std::string page = get_file("a:b.htm");
                 EXPECT_THAT(page, HasSubstr(image_source("c%3Ad.gif", "c:d.gif drive")));
                 EXPECT_THAT(page, HasSubstr(image_source("http%3Ax.jpg", "http:x.jpg web")));
                 EXPECT_THAT(page, HasSubstr(next_link("a%3Ab2.htm")));
             }},
        // A root met in "for f in *.txt" may hold any byte: on the screen it cannot command
        // the terminal.
        {.name = "ControlBytesOfTheRootAreShownAsQuestionMarks",
         .caption_file = "a\x1b[2Jb.txt",
         .captions = "T\n",
         .root = "a\x1b[2Jb",
         .first_page = "a\x1b[2Jb.htm",
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("File : a?[2Jb.txt OPEN FOR INPUT\r\n"));
                 EXPECT_THAT(shown, HasSubstr("\r\na?[2Jb.htm \r\n"));
                 EXPECT_THAT(shown, Not(HasSubstr("\x1b[2J")));
                 EXPECT_THAT(get_file("a\x1b[2Jb.htm"), HasSubstr(next_link("a%1B[2Jb2.htm")));
             }},
        {.name = "AUtf8RootIsCutBeforeTheCharacterItsTwelfthByteFallsIn",
         .images = {"IMG_0001.JPG"},
         .caption_file = "Urlaub-Gr\xc3\xbc\xc3\x9f"
                         "e.txt",
         .captions = eleven_entries,
         .root = "Urlaub-Gr\xc3\xbc\xc3\x9f"
                 "e",
         .first_page = "Urlaub-Gr\xc3\xbc.htm",
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, HasSubstr("\r\nUrlaub-Gr\xc3\xbc.htm Urlaub-Gr\xc3\xbc"
                                              "2.htm "));
                 EXPECT_THAT(get_file("Urlaub-Gr\xc3\xbc.htm"),
                             HasSubstr(next_link("Urlaub-Gr%C3%BC2.htm")));
                 EXPECT_THAT(get_file("Urlaub-Gr\xc3\xbc.htm"),
                             HasSubstr("<TITLE>Urlaub-Gr\xc3\xbc.htm</TITLE>"));
             }},
    };
}

class NamesE2E : public ::testing::TestWithParam<NameRow> {
  protected:
    ScratchDir dir;
};

TEST_P(NamesE2E, ReconcilesNamesAndWritesPagesThatResolve) {
    const NameRow &row = GetParam();
    for (const auto &image : row.images)
        put_file(image, "jpeg");
    if (const auto slash = row.caption_file.rfind('/'); slash != std::string::npos)
        ::mkdir(row.caption_file.substr(0, slash).c_str(), 0755);
    put_file(row.caption_file, row.captions);
    std::string root = row.root;
    if (root.starts_with("@DIR@")) root.replace(0, 5, dir.path());
    PtyRun run(dir.path(), {root});
    run.type(pause_answers);
    EXPECT_EQ(run.finish(), 0) << run.shown();
    row.after(run.shown());
    EXPECT_EQ(walk(row.first_page), row.absent);
}

INSTANTIATE_TEST_SUITE_P(Table, NamesE2E, ::testing::ValuesIn(rows()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
