// Linux names end to end: long and case-variant names, roots with a folder part, names a
// browser reads otherwise, roots whose 12th byte falls inside a character, and roots that
// hold control bytes. Every row
// also walks the pages it wrote as a browser would: each "Next file" link and each image
// source, unescaped, must name a file of the folder.
#include "tests/albumrun.h"
#include "tests/captionfile.h"
#include "tests/fakes.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sys/stat.h>

using namespace testing_support;

namespace {

struct NameRow {
    const char *name;
    std::vector<std::string> images; // files made in the folder
    std::string caption_file;        // where the caption file goes
    std::string captions;            // its text
    std::string root;                // the argument; @DIR@ stands for the folder
    std::string first_page;          // the first page, which the walk starts from
    std::vector<std::string> absent; // image sources, unescaped, that name no file here
    std::function<void(const std::string &shown)> after;
};

void PrintTo(const NameRow &row, std::ostream *os) {
    *os << row.name;
}

bool has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

std::string image_source(const std::string &written, const std::string &caption) {
    return "<LI><IMG Height=380 align=top SRC=\"\r\n" + written + "\"><BR>" + caption + "\r\n";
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
    EXPECT_TRUE(has(get_file(page), "<H2>last file</H2>")) << page;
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
        {"LongNamesThatShareTwelveCharactersStayApart",
         {"IMG_20240101_123456.jpg", "IMG_20240101_555555.jpg"},
         "trip.txt",
         "T\n\nIMG_20240101_123456.jpg noon\n\nIMG_20240101_999999.jpg later\n",
         "trip",
         "trip.htm",
         {"IMG_20240101_999999.jpg"},
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "\r\nTotal of 2 unreconciled filenames\r\n")) << shown;
             EXPECT_EQ(get_file("missing.txt"),
                       "Image files in directory but not in caption file:\r\n"
                       "IMG_20240101_555555.JPG Not found\r\n"
                       "   Total of 1 files not found\r\n\r\n"
                       "File names in caption file but not in directory:\r\n"
                       "IMG_20240101_999999.JPG Not found\r\n"
                       "   Total of 1 files not found\r\n\r\n");
         }},
        {"ACaptionInAnotherCaseShowsTheFile",
         {"IMG_0001.JPG"},
         "trip.txt",
         "T\n\nimg_0001.jpg Harbour\n",
         "trip",
         "trip.htm",
         {},
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "Total of 0 unreconciled filenames")) << shown;
             EXPECT_FALSE(exists("missing.txt"));
             EXPECT_TRUE(
                 has(get_file("trip.htm"), image_source("IMG_0001.JPG", "img_0001.jpg Harbour")));
         }},
        {"CaseVariantsOnDiskMatchTheirOwnCaptions",
         {"pic.jpg", "PIC.JPG", "Pic.jpg"},
         "trip.txt",
         "T\n\npic.JPG first in byte order\n\npic.jpg exact\n\nPic.jpg exact too\n",
         "trip",
         "trip.htm",
         {},
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "3 Image files in directory\r\n   Total of 0 files not found"));
             const std::string page = get_file("trip.htm");
             EXPECT_TRUE(has(page, image_source("PIC.JPG", "pic.JPG first in byte order")));
             EXPECT_TRUE(has(page, image_source("pic.jpg", "pic.jpg exact")));
             EXPECT_TRUE(has(page, image_source("Pic.jpg", "Pic.jpg exact too")));
         }},
        {"ARootWithAFolderPartWritesItsPagesHere",
         {"IMG_0001.JPG"},
         "captions/trip.txt",
         eleven_entries,
         "captions/trip",
         "trip.htm",
         {},
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "File : captions/trip.txt OPEN FOR INPUT\r\n"));
             EXPECT_TRUE(has(shown, "\r\ntrip.htm trip2.htm ")) << shown;
             EXPECT_TRUE(has(get_file("trip.htm"), next_link("trip2.htm")));
             EXPECT_TRUE(has(get_file("trip3.htm"), "<TITLE>trip3.htm</TITLE>"));
             EXPECT_FALSE(exists("captions/trip.htm"));
         }},
        {"AnAbsoluteRootWritesItsPagesHere",
         {},
         "elsewhere/album.txt",
         "T\n",
         "@DIR@/elsewhere/album",
         "album.htm",
         {},
         [](const std::string &) {
             EXPECT_TRUE(exists("album2.htm"));
             EXPECT_FALSE(exists("elsewhere/album.htm"));
         }},
        // The caption file of a root ending in "/" is that folder's ".txt", and the pages
        // have the empty base of an empty root.
        {"ARootEndingInASlashGivesAnEmptyBase",
         {},
         "sub/.txt",
         "T\n",
         "sub/",
         ".htm",
         {},
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "File : sub/.txt OPEN FOR INPUT\r\n"));
             EXPECT_TRUE(has(get_file(".htm"), next_link("2.htm")));
             EXPECT_FALSE(exists("sub/.htm"));
         }},
        {"NamesABrowserReadsOtherwiseAreEscaped",
         {"party#1.jpg", "x%41.jpg", "q?mark.jpg", "a&copy.jpg", "Caf\xc3\xa9.jpg"},
         "trip#1.txt",
         "T\n\nparty#1.jpg a & b\n\nx%41.jpg 100%\n\nq?mark.jpg why?\n\na&copy.jpg "
         "&copy;\n\ncaf\xc3\xa9.jpg caf\xc3\xa9\n\n\n\n\n\n\n\nx%41.jpg on page 2\n",
         "trip#1",
         "trip#1.htm",
         {},
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "Total of 0 unreconciled filenames")) << shown;
             EXPECT_TRUE(has(shown, "trip#1.htm trip#12.htm ")) << shown;
             const std::string page = get_file("trip#1.htm");
             EXPECT_TRUE(has(page, image_source("party%231.jpg", "party#1.jpg a & b")));
             EXPECT_TRUE(has(page, image_source("x%2541.jpg", "x%41.jpg 100%")));
             EXPECT_TRUE(has(page, image_source("q%3Fmark.jpg", "q?mark.jpg why?")));
             EXPECT_TRUE(has(page, image_source("a%26copy.jpg", "a&copy.jpg &copy;")));
             EXPECT_TRUE(has(page, image_source("Caf%C3%A9.jpg", "caf\xc3\xa9.jpg caf\xc3\xa9")));
             EXPECT_TRUE(has(page, "<TITLE>trip#1.htm</TITLE>"));
             EXPECT_TRUE(has(page, next_link("trip%2312.htm")));
             EXPECT_TRUE(has(get_file("trip#12.htm"), next_link("trip%2313.htm")));
         }},
        // A colon before the first slash would make the name a scheme's: c:d.gif a "c:" URL.
        {"ColonsMakeNoScheme",
         {"c:d.gif", "http:x.jpg"},
         "a:b.txt",
         "T\n\nc:d.gif drive\n\nhttp:x.jpg web\n",
         "a:b",
         "a:b.htm",
         {},
         [](const std::string &) {
             const std::string page = get_file("a:b.htm");
             EXPECT_TRUE(has(page, image_source("c%3Ad.gif", "c:d.gif drive")));
             EXPECT_TRUE(has(page, image_source("http%3Ax.jpg", "http:x.jpg web")));
             EXPECT_TRUE(has(page, next_link("a%3Ab2.htm")));
         }},
        // A root met in "for f in *.txt" may hold any byte: on the screen it cannot command
        // the terminal.
        {"ControlBytesOfTheRootAreShownAsQuestionMarks",
         {},
         "a\x1b[2Jb.txt",
         "T\n",
         "a\x1b[2Jb",
         "a\x1b[2Jb.htm",
         {},
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "File : a?[2Jb.txt OPEN FOR INPUT\r\n")) << shown;
             EXPECT_TRUE(has(shown, "\r\na?[2Jb.htm \r\n")) << shown;
             EXPECT_FALSE(has(shown, "\x1b[2J"));
             EXPECT_TRUE(has(get_file("a\x1b[2Jb.htm"), next_link("a%1B[2Jb2.htm")));
         }},
        {"AUtf8RootIsCutBeforeTheCharacterItsTwelfthByteFallsIn",
         {"IMG_0001.JPG"},
         "Urlaub-Gr\xc3\xbc\xc3\x9f"
         "e.txt",
         eleven_entries,
         "Urlaub-Gr\xc3\xbc\xc3\x9f"
         "e",
         "Urlaub-Gr\xc3\xbc.htm",
         {},
         [](const std::string &shown) {
             EXPECT_TRUE(has(shown, "\r\nUrlaub-Gr\xc3\xbc.htm Urlaub-Gr\xc3\xbc"
                                    "2.htm "))
                 << shown;
             EXPECT_TRUE(has(get_file("Urlaub-Gr\xc3\xbc.htm"), next_link("Urlaub-Gr%C3%BC2.htm")));
             EXPECT_TRUE(
                 has(get_file("Urlaub-Gr\xc3\xbc.htm"), "<TITLE>Urlaub-Gr\xc3\xbc.htm</TITLE>"));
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
