// Pages that say their character set, end to end: when the caption file or the root holds a
// byte above 127 and both are UTF-8 throughout, every page, the closing page too, declares
// UTF-8 and is UTF-8; otherwise no page says anything. With them, the byte-order mark that
// an editor writes before the title, and a long line whose cut falls inside a character.
#include "host/base/utf8char.h"
#include "tests/albumrun.h"
#include "tests/captionfile.h"
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

using namespace testing_support;

namespace {

struct CharsetRow {
    const char *name = "";
    std::string root = "trip"; // the argument, at most 12 bytes: the first page is it and ".htm"
    std::string captions = {}; // the caption file's bytes
    bool declared = false;     // whether the pages say UTF-8
    std::string title = {};    // the album title that the headings show
};

void PrintTo(const CharsetRow &row, std::ostream *os) {
    *os << row.name;
}

const std::string crete = "Summer in Crete \xe2\x80\x93 June 2024"; // an en dash
const std::string bom = "\xef\xbb\xbf";

// The i-th picture's entry, its caption ending in text.
std::function<Entry(int)> picture(const std::string &text) {
    return [text](int i) {
        return Entry{"IMG" + std::to_string(i) + ".JPG", "Picture " + std::to_string(i) + text};
    };
}

// The title and eleven entries, for two album pages and the closing page.
std::string eleven(const std::string &title, const std::string &text) {
    return CaptionFile(title).entries(1, 11, picture(text)).text();
}

const std::string accents = " \xc3\xa9t\xc3\xa9 \xc3\xbc \xe2\x80\x93"; // é, ü and an en dash

// The head's start: the declaration right after <HEAD>, or nothing between it and <TITLE>.
std::string head_start(bool declared) {
    return std::string("<HTML>\r\n<HEAD>\r\n") +
           (declared ? "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\r\n"
                     : "") +
           "<TITLE>";
}

// The pages from first along the "Next file" links, as a browser follows them.
std::vector<std::string> chain(std::string page) {
    const std::regex next("<A HREF=\"([^\"]*)\">Next file</A>");
    std::vector<std::string> pages;
    for (int guard = 0; guard < 100 && exists(page); ++guard) {
        pages.push_back(page);
        const std::string text = get_file(page);
        std::smatch m;
        if (!std::regex_search(text, m, next)) break;
        page = unescaped(m[1].str());
    }
    return pages;
}

std::vector<CharsetRow> rows() {
    const std::string grusse = "Gr\xc3\xbc\xc3\x9f"
                               "e";
    return {
        {.name = "Utf8CaptionsWithAccentsAreDeclared",
         .captions = eleven(crete, accents),
         .declared = true,
         .title = crete},
        {.name = "AUtf8RootWithAsciiCaptionsIsDeclared",
         .root = grusse,
         .captions = eleven("Holidays", ""),
         .declared = true,
         .title = "Holidays"},
        {.name = "AnAsciiAlbumDeclaresNothing",
         .captions = eleven("Holidays", ""),
         .declared = false,
         .title = "Holidays"},
        {.name = "Latin1CaptionsDeclareNothing",
         .captions = eleven("Caf\xe9s", " \xe9t\xe9"),
         .declared = false,
         .title = "Caf\xe9s"},
        {.name = "OneInvalidByteAmongUtf8DeclaresNothing",
         .root = grusse,
         .captions = eleven(crete, accents) + "IMG12.JPG one Latin-1 byte: \xe9\r\n",
         .declared = false,
         .title = crete},
        {.name = "AUtf8AlbumWithALatin1RootDeclaresNothing",
         .root = "Gr\xfc\xdf"
                 "e",
         .captions = eleven(crete, accents),
         .declared = false,
         .title = crete},
        // What follows a Ctrl-Z at a line start is read by neither pass and reaches no page.
        {.name = "AnInvalidByteAfterTheEndOfTheFileCountsForNothing",
         .captions = eleven(crete, accents) + "\x1a\xff\r\n",
         .declared = true,
         .title = crete},
        {.name = "AByteOrderMarkIsNoPartOfTheTitle",
         .captions = eleven(bom + crete, accents),
         .declared = true,
         .title = crete},
        {.name = "AByteOrderMarkBeforeAnAsciiAlbumDeclaresNothing",
         .captions = eleven(bom + "Holidays", ""),
         .declared = false,
         .title = "Holidays"},
        // The 255th and 256th bytes are those of an "é": the cut ends the line before it, so
        // that the pages stay UTF-8 and say so.
        {.name = "ALineCutInsideACharacterKeepsThePagesUtf8",
         .captions =
             CaptionFile(crete)
                 .entry(
                     {"IMG1.JPG", "x", {std::string(254, 'w') + "\xc3\xa9" + std::string(44, 'z')}})
                 .entries(1, 11, picture(accents))
                 .text(),
         .declared = true,
         .title = crete},
    };
}

class CharsetE2E : public ::testing::TestWithParam<CharsetRow> {
  protected:
    ScratchDir dir;
};

TEST_P(CharsetE2E, EveryPageSaysUtf8ExactlyWhenItsTextsAreUtf8) {
    const CharsetRow &row = GetParam();
    put_file(row.root + ".txt", row.captions);
    PtyRun run(dir.path(), {row.root});
    run.type("\r"); // answers the pause after the counts: no image lies here
    EXPECT_EQ(run.finish(), 0) << run.shown();
    const std::string first_page = row.root + ".htm";
    const std::vector<std::string> pages = chain(first_page);
    ASSERT_EQ(pages.size(), 3u) << run.shown();
    for (const std::string &page : pages) {
        const std::string text = get_file(page);
        EXPECT_THAT(text, StartsWith(head_start(row.declared))) << page;
        if (row.declared) {
            EXPECT_TRUE(host::is_utf8(text)) << page;
        }
    }
    EXPECT_THAT(get_file(pages[0]), HasSubstr("<H2>" + row.title + "</H2>\r\n"));
    EXPECT_THAT(get_file(pages[1]), HasSubstr("<H2>" + row.title + "  part 2</H2>\r\n"));
    EXPECT_THAT(get_file(pages[2]), HasSubstr("<H2>last file</H2>\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Table, CharsetE2E, ::testing::ValuesIn(rows()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
