// Linux names end to end: long and case-variant names, roots with a folder part, names a
// browser reads otherwise, and roots whose 12th byte falls inside a character. Every row
// also walks the pages it wrote as a browser would: each "Next file" link and each image
// source, unescaped, must name a file of the folder.
#include "tests/albumrun.h"
#include "tests/fakes.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sys/stat.h>

using namespace testing_support;

namespace {

struct NAMEROW {
    const char *NAME;
    std::vector<std::string> IMAGES; // files made in the folder
    std::string CAPTIONFILE;         // where the caption file goes
    std::string CAPTIONS;            // its text
    std::string ROOT;                // the argument; @DIR@ stands for the folder
    std::string FIRSTPAGE;           // the first page, which the walk starts from
    std::vector<std::string> ABSENT; // image sources, unescaped, that name no file here
    std::function<void(const std::string &shown)> AFTER;
};

void PrintTo(const NAMEROW &row, std::ostream *os) {
    *os << row.NAME;
}

bool HAS(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

std::string SOURCE(const std::string &written, const std::string &caption) {
    return "<LI><IMG Height=380 align=top SRC=\"\r\n" + written + "\"><BR>" + caption + "\r\n";
}

std::string LINK(const std::string &written) {
    return "<A HREF=\"" + written + "\">Next file</A>";
}

// Follows the chain from page as a browser does, every link to a page here and the last
// one to the closing page; gives the image sources, unescaped, that name no file here.
std::vector<std::string> WALK(std::string page) {
    const std::regex src("SRC=\"\r\n([^\"]*)\"><BR>");
    const std::regex next("<A HREF=\"([^\"]*)\">Next file</A>");
    std::vector<std::string> absent;
    for (int pages = 0; pages < 1000; ++pages) {
        EXPECT_TRUE(EXISTS(page)) << page;
        const std::string text = GETFILE(page);
        for (std::sregex_iterator it(text.begin(), text.end(), src), end; it != end; ++it)
            if (!EXISTS(UNESCAPED((*it)[1].str()))) absent.push_back(UNESCAPED((*it)[1].str()));
        std::smatch m;
        if (!std::regex_search(text, m, next)) break;
        page = UNESCAPED(m[1].str());
    }
    EXPECT_TRUE(HAS(GETFILE(page), "<H2>last file</H2>")) << page;
    return absent;
}

// Eleven entries, so that the album has two pages and the closing page.
const std::string ELEVEN = [] {
    std::string s;
    for (int i = 1; i <= 11; ++i)
        s += "IMG_0001.JPG picture " + std::to_string(i) + "\n\n";
    return s;
}();

const std::string PAUSE = "\r\r"; // answers a pause after the counts, if one comes

std::vector<NAMEROW> ROWS() {
    return {
        {"LongNamesThatShareTwelveCharactersStayApart",
         {"IMG_20240101_123456.jpg", "IMG_20240101_555555.jpg"},
         "trip.txt",
         "T\n\nIMG_20240101_123456.jpg noon\n\nIMG_20240101_999999.jpg later\n",
         "trip",
         "trip.htm",
         {"IMG_20240101_999999.jpg"},
         [](const std::string &shown) {
             EXPECT_TRUE(HAS(shown, "\r\nTotal of 2 unreconciled filenames\r\n")) << shown;
             EXPECT_EQ(GETFILE("missing.txt"),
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
             EXPECT_TRUE(HAS(shown, "Total of 0 unreconciled filenames")) << shown;
             EXPECT_FALSE(EXISTS("missing.txt"));
             EXPECT_TRUE(HAS(GETFILE("trip.htm"), SOURCE("IMG_0001.JPG", "img_0001.jpg Harbour")));
         }},
        {"CaseVariantsOnDiskMatchTheirOwnCaptions",
         {"pic.jpg", "PIC.JPG", "Pic.jpg"},
         "trip.txt",
         "T\n\npic.JPG first in byte order\n\npic.jpg exact\n\nPic.jpg exact too\n",
         "trip",
         "trip.htm",
         {},
         [](const std::string &shown) {
             EXPECT_TRUE(HAS(shown, "3 Image files in directory\r\n   Total of 0 files not found"));
             const std::string page = GETFILE("trip.htm");
             EXPECT_TRUE(HAS(page, SOURCE("PIC.JPG", "pic.JPG first in byte order")));
             EXPECT_TRUE(HAS(page, SOURCE("pic.jpg", "pic.jpg exact")));
             EXPECT_TRUE(HAS(page, SOURCE("Pic.jpg", "Pic.jpg exact too")));
         }},
        {"ARootWithAFolderPartWritesItsPagesHere",
         {"IMG_0001.JPG"},
         "captions/trip.txt",
         "T\n\n" + ELEVEN,
         "captions/trip",
         "trip.htm",
         {},
         [](const std::string &shown) {
             EXPECT_TRUE(HAS(shown, "File : captions/trip.txt OPEN FOR INPUT\r\n"));
             EXPECT_TRUE(HAS(shown, "\r\ntrip.htm trip2.htm ")) << shown;
             EXPECT_TRUE(HAS(GETFILE("trip.htm"), LINK("trip2.htm")));
             EXPECT_TRUE(HAS(GETFILE("trip3.htm"), "<TITLE>trip3.htm</TITLE>"));
             EXPECT_FALSE(EXISTS("captions/trip.htm"));
         }},
        {"AnAbsoluteRootWritesItsPagesHere",
         {},
         "elsewhere/album.txt",
         "T\n",
         "@DIR@/elsewhere/album",
         "album.htm",
         {},
         [](const std::string &) {
             EXPECT_TRUE(EXISTS("album2.htm"));
             EXPECT_FALSE(EXISTS("elsewhere/album.htm"));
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
             EXPECT_TRUE(HAS(shown, "File : sub/.txt OPEN FOR INPUT\r\n"));
             EXPECT_TRUE(HAS(GETFILE(".htm"), LINK("2.htm")));
             EXPECT_FALSE(EXISTS("sub/.htm"));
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
             EXPECT_TRUE(HAS(shown, "Total of 0 unreconciled filenames")) << shown;
             EXPECT_TRUE(HAS(shown, "trip#1.htm trip#12.htm ")) << shown;
             const std::string page = GETFILE("trip#1.htm");
             EXPECT_TRUE(HAS(page, SOURCE("party%231.jpg", "party#1.jpg a & b")));
             EXPECT_TRUE(HAS(page, SOURCE("x%2541.jpg", "x%41.jpg 100%")));
             EXPECT_TRUE(HAS(page, SOURCE("q%3Fmark.jpg", "q?mark.jpg why?")));
             EXPECT_TRUE(HAS(page, SOURCE("a%26copy.jpg", "a&copy.jpg &copy;")));
             EXPECT_TRUE(HAS(page, SOURCE("Caf%C3%A9.jpg", "caf\xc3\xa9.jpg caf\xc3\xa9")));
             EXPECT_TRUE(HAS(page, "<TITLE>trip#1.htm</TITLE>"));
             EXPECT_TRUE(HAS(page, LINK("trip%2312.htm")));
             EXPECT_TRUE(HAS(GETFILE("trip#12.htm"), LINK("trip%2313.htm")));
         }},
        {"AUtf8RootIsCutBeforeTheCharacterItsTwelfthByteFallsIn",
         {"IMG_0001.JPG"},
         "Urlaub-Gr\xc3\xbc\xc3\x9f"
         "e.txt",
         "T\n\n" + ELEVEN,
         "Urlaub-Gr\xc3\xbc\xc3\x9f"
         "e",
         "Urlaub-Gr\xc3\xbc.htm",
         {},
         [](const std::string &shown) {
             EXPECT_TRUE(HAS(shown, "\r\nUrlaub-Gr\xc3\xbc.htm Urlaub-Gr\xc3\xbc"
                                    "2.htm "))
                 << shown;
             EXPECT_TRUE(HAS(GETFILE("Urlaub-Gr\xc3\xbc.htm"), LINK("Urlaub-Gr%C3%BC2.htm")));
             EXPECT_TRUE(
                 HAS(GETFILE("Urlaub-Gr\xc3\xbc.htm"), "<TITLE>Urlaub-Gr\xc3\xbc.htm</TITLE>"));
         }},
    };
}

class NamesE2E : public ::testing::TestWithParam<NAMEROW> {
  protected:
    SCRATCHDIR DIR;
};

TEST_P(NamesE2E, ReconcilesNamesAndWritesPagesThatResolve) {
    const NAMEROW &row = GetParam();
    for (const auto &image : row.IMAGES)
        PUTFILE(image, "jpeg");
    if (const auto slash = row.CAPTIONFILE.rfind('/'); slash != std::string::npos)
        ::mkdir(row.CAPTIONFILE.substr(0, slash).c_str(), 0755);
    PUTFILE(row.CAPTIONFILE, row.CAPTIONS);
    std::string root = row.ROOT;
    if (root.starts_with("@DIR@")) root.replace(0, 5, DIR.PATH());
    PTYRUN run(DIR.PATH(), {root});
    run.TYPE(PAUSE);
    EXPECT_EQ(run.FINISH(), 0) << run.SHOWN();
    row.AFTER(run.SHOWN());
    EXPECT_EQ(WALK(row.FIRSTPAGE), row.ABSENT);
}

INSTANTIATE_TEST_SUITE_P(Table, NamesE2E, ::testing::ValuesIn(ROWS()),
                         [](const auto &info) { return std::string(info.param.NAME); });

} // namespace
