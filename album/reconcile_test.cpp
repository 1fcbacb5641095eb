/*
 * Tests RECONCILE through what a user can observe: the console text, the report file, the pause
 * and the final count. reconcile_run fills a fresh run's tables from plain string lists, calls
 * RECONCILE once and gathers the results in an Outcome, which the tests compare with literal text,
 * with a fixture or with the output of missing_report. Directory lists must be given in sorted
 * order, since the matching searches them as a sorted table; caption lists may come in any order.
 */
#include "album/reconcile.h"

#include "host/statements/statements.h"
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/missingreport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace testing_support;

namespace {

struct Tables {
    std::vector<std::string> directory; // sorted, as the inventory leaves them
    std::vector<std::string> captions;  // in caption file order
};

// What a reconciliation left.
struct Outcome {
    std::string shown;              // the console text
    std::string report;             // missing.txt
    std::vector<std::string> reads; // what the console showed while a key was read
    int mcount;                     // the MCOUNT it left
};

// Runs the reconciliation on the two tables, typed answering the pause.
Outcome reconcile_run(const Tables &t, const std::string &typed = "\r") {
    FakeConsole con(typed);
    album::Run run;
    dirlist::Listing &listing = *run.listing;
    for (const auto &n : t.directory)
        listing.FNAMS[++listing.NUMFILS] = host::STRING(n);
    for (const auto &n : t.captions)
        run.FFNAMS[++run.NFFILS] = host::STRING(n);
    host::ASSIGN(run.MFL, "missing.txt");
    // RECONCILE writes to MFL without opening it, so the report has to be open by now.
    host::REWRITE(run.MFL);
    album::RECONCILE(run);
    // Closing writes out what the file still buffers; the report is read back from disk only after
    // that.
    host::CLOSE(run.MFL);
    return {con.shown, get_file("missing.txt"), con.reads, run.MCOUNT};
}

class Reconcile : public ::testing::Test {
  protected:
    ScratchDir dir;
};

TEST_F(Reconcile, UnmatchedNamesOfBothSidesAreReportedBeforeThePause) {
    // IMG003.GIF and SCAN1.BMP have no caption and IMG004.JPG has no image, which gives the totals
    // 2 and 1 and the sum 3.
    const Outcome o = reconcile_run({{"IMG001.JPG", "IMG002.JPG", "IMG003.GIF", "SCAN1.BMP"},
                                     {"IMG001.JPG", "IMG002.JPG", "IMG004.JPG"}});
    EXPECT_EQ(o.shown, "4 Image files in directory\r\n"
                       "   Total of 2 files not found\r\n"
                       "3 File names in caption file\r\n"
                       "   Total of 1 files not found\r\n"
                       "\r\n"
                       "Total of 3 unreconciled filenames\r\n"
                       "Hit [Enter] to continue\r\n");
    EXPECT_THAT(o.reads, ElementsAre("Hit [Enter] to continue\r\n"));
    EXPECT_EQ(o.report, get_file(SNAPLEAF_SOURCE_DIR "/tests/fixtures/missing.txt"));
    EXPECT_EQ(o.mcount, 3);
}

TEST_F(Reconcile, EverythingMatchedNeedsNoPause) {
    // No key is supplied, since with a count of 0 RECONCILE skips the prompt and the read.
    const Outcome o = reconcile_run({{"A.JPG", "B.GIF"}, {"B.GIF", "A.JPG"}}, "");
    EXPECT_EQ(o.shown, "2 Image files in directory\r\n   Total of 0 files not found\r\n"
                       "2 File names in caption file\r\n   Total of 0 files not found\r\n\r\n"
                       "Total of 0 unreconciled filenames\r\n");
    EXPECT_THAT(o.reads, IsEmpty());
    EXPECT_EQ(o.mcount, 0);
}

TEST_F(Reconcile, OnlyEqualNamesMatchAndEachUnmatchedCopyCounts) {
    // The last two cases fix how repeated captions count: two captions naming one present image
    // both match and add 0, while two naming an absent image are reported twice and add 2.
    const struct {
        const char *name;
        Tables tables;
        int unmatched;
        std::vector<std::string> images; // reported as without a caption
        std::vector<std::string> names;  // reported as without an image
    } cases[] = {
        {"NoImages", {{}, {"A.JPG", "B.JPG"}}, 2, {}, {"A.JPG", "B.JPG"}},
        {"NoCaptions", {{"A.JPG"}, {}}, 1, {"A.JPG"}, {}},
        {"OtherExtension", {{"IMG001.JPG"}, {"IMG001.JPE"}}, 2, {"IMG001.JPG"}, {"IMG001.JPE"}},
        {"DirectoryPart", {{"A.JPG"}, {"SUB/A.JPG"}}, 2, {"A.JPG"}, {"SUB/A.JPG"}},
        {"TwiceAndPresent", {{"A.JPG"}, {"A.JPG", "A.JPG"}}, 0, {}, {}},
        {"TwiceAndAbsent", {{}, {"P.PNG", "P.PNG"}}, 2, {}, {"P.PNG", "P.PNG"}},
    };
    for (const auto &c : cases) {
        const Outcome o = reconcile_run(c.tables);
        EXPECT_EQ(o.report, missing_report(c.images, c.names)) << c.name;
        EXPECT_EQ(o.mcount, c.unmatched) << c.name;
    }
}

TEST_F(Reconcile, WholeNamesAndCaseVariantsKeepEachReportInItsTablesOrder) {
    const Outcome o = reconcile_run(
        {{"IMG_20240101_123456.JPG", "IMG_20240101_777777.JPG", "X.JPG", "X.JPG", "Y.JPG", "Y.JPG"},
         {"IMG_20240101_999999.JPG", "X.JPG", "IMG_20240101_123456.JPG", "Z.JPG",
          "IMG_20240101_999999.JPG", "X.JPG", "A.JPG"}});
    // Two files of the folder that differ only in case both match one caption name.
    EXPECT_EQ(o.report, missing_report({"IMG_20240101_777777.JPG", "Y.JPG", "Y.JPG"},
                                       {"IMG_20240101_999999.JPG", "Z.JPG",
                                        "IMG_20240101_999999.JPG", "A.JPG"}));
    // Three images lack a caption (one IMG name and Y.JPG twice) and four captions lack an image
    // (the 999999 name twice, Z.JPG and A.JPG), so 3 + 4 = 7.
    EXPECT_EQ(o.mcount, 7);
}

// The largest tables, against a plain scan of every name for every name.
TEST_F(Reconcile, TheLargestTablesGiveThePlainScansReport) {
    Tables t;
    // The remainder makes duplicates: 1 to 299 come up twice, 0 and 300 to 699 once, 999 names in
    // all.
    for (int i = 1; i <= 999; ++i)
        t.directory.push_back("IMG_" + std::to_string(i % 700) + ".JPG");
    // Sorted as text, not by number: IMG_10.JPG stands before IMG_2.JPG.
    std::sort(t.directory.begin(), t.directory.end());
    // 7 and 1300 share no factor, so these 1000 names are all different; those numbered 700 or
    // more have no image.
    for (int i = 1; i <= 1000; ++i)
        t.captions.push_back("IMG_" + std::to_string((i * 7) % 1300) + ".JPG");
    // The fixed seed gives the same caption order on every run, so a failure can be repeated.
    std::shuffle(t.captions.begin(), t.captions.end(), std::mt19937(3));
    // Keeps the order and the copies of the first list, as the report does, but searches the
    // second from its start for each name and so does not depend on sorting.
    const auto unmatched = [](const std::vector<std::string> &from,
                              const std::vector<std::string> &in) {
        std::vector<std::string> names;
        for (const auto &name : from)
            if (std::find(in.begin(), in.end(), name) == in.end()) names.push_back(name);
        return names;
    };
    EXPECT_EQ(reconcile_run(t).report, missing_report(unmatched(t.directory, t.captions),
                                                      unmatched(t.captions, t.directory)));
}

} // namespace
