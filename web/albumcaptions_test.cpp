#include "web/albumcaptions.h"

#include "album/run.h"
#include "host/base/halt.h"
#include "host/base/ioresult.h"
#include "host/statements/statements.h"
#include "tests/fakes.h"
#include "tests/memoryfiles.h"

#include <gtest/gtest.h>

namespace {

const std::string long_title = std::string(300, 'T');
const std::string long_caption =
    std::string(250, 'c') + "<a href=\"#x\">link</a> " + std::string(90, 'd');

// The whole of what the pages show decides the character set, not the title alone: a page
// that says UTF-8 must hold no Windows-1252 byte.
TEST(AlbumCaptions, EveryTextTheyTakeDecidesTheCharacterSet) {
    const struct {
        const char *name;
        std::string file;
        bool windows_1252;
        std::string title, caption;
    } rows[] = {
        {"ACaption", "Trip\n\na.jpg Caf\xE9\n", true, "Trip", "Caf\xC3\xA9"},
        {"ACaptionLine", "Trip\n\na.jpg Cafe\nna\xEFve\n", true, "Trip", "Cafe\nna\xC3\xAFve"},
        {"TheTitle", "Caf\xE9\n\na.jpg Cafe\n", true, "Caf\xC3\xA9", "Cafe"},
        {"UTF8Throughout", "Caf\xC3\xA9\n\na.jpg \xE2\x82\xAC 2\n", false, "Caf\xC3\xA9",
         "\xE2\x82\xAC 2"},
        // Lines are taken whole, however long; a cut may fall inside a tag.
        {"LongLinesWhole", long_title + "\n\na.jpg " + long_caption + "\n" + long_caption + "\n",
         false, long_title, long_caption + "\n" + long_caption},
    };
    for (const auto &row : rows) {
        testing_support::MemoryFiles files;
        files.put("trip.txt", row.file);
        album::Run run;
        run.IFN = "trip.txt";
        host::ASSIGN(run.IFL, run.IFN);
        const web::AlbumCaptions read = web::read_album_captions(run, {"a.jpg"});
        EXPECT_EQ(read.windows_1252, row.windows_1252) << row.name;
        EXPECT_EQ(read.title, row.title) << row.name;
        ASSERT_EQ(read.entries.size(), 1u) << row.name;
        EXPECT_EQ(read.entries[0].caption, row.caption) << row.name;
    }
}

// A file that cannot be read again is said as --check says it, not as a run's I/O error.
TEST(AlbumCaptions, AFailedReadIsAComplaint) {
    testing_support::FakeConsole con;
    testing_support::MemoryFiles files; // no trip.txt
    album::Run run;
    run.IFN = "trip.txt";
    host::ASSIGN(run.IFL, run.IFN);
    try {
        web::read_album_captions(run, {});
        FAIL() << "a missing file was read";
    } catch (const host::ProgramEnd &end) {
        EXPECT_EQ(end.status, 2);
        EXPECT_EQ(end.message, "snapleaf: trip.txt: No such file or directory\n");
    }
    EXPECT_EQ(con.shown, ""); // no I/O error report
    EXPECT_EQ(host::IORESULT(), 0);
}

} // namespace
