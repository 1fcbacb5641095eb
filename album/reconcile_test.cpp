#include "album/reconcile.h"

#include "album/globals.h"
#include "dirlist/globals.h"
#include "host/statements.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace testing_support;

namespace {

struct TABLES {
    std::vector<std::string> DIRECTORY; // sorted, as the inventory leaves them
    std::vector<std::string> CAPTIONS;  // in caption file order
};

// Runs the reconciliation on the two tables; returns the console text, the report in *report.
std::string RECONCILERUN(const TABLES &t, std::string *report, const std::string &typed = "\r") {
    FAKECONSOLE con(typed);
    dirlist::NUMFILS = 0;
    for (const auto &n : t.DIRECTORY)
        dirlist::FNAMS[++dirlist::NUMFILS] = host::STRING(n);
    album::NFFILS = 0;
    for (const auto &n : t.CAPTIONS)
        album::FFNAMS[++album::NFFILS] = host::STRING(n);
    host::ASSIGN(album::MFL, "missing.txt");
    host::REWRITE(album::MFL);
    album::RECONCILE();
    host::CLOSE(album::MFL);
    *report = GETFILE("missing.txt");
    return con.SHOWN;
}

class Reconcile : public ::testing::Test {
  protected:
    SCRATCHDIR DIR;
    std::string REPORT;
};

TEST_F(Reconcile, TheKnownExampleGivesTheKnownReport) {
    const std::string shown = RECONCILERUN({{"IMG001.JPG", "IMG002.JPG", "IMG003.GIF", "SCAN1.BMP"},
                                            {"IMG001.JPG", "IMG002.JPG", "IMG004.JPG"}},
                                           &REPORT);
    EXPECT_EQ(shown, "4 Image files in directory\r\n"
                     "   Total of 2 files not found\r\n"
                     "3 File names in caption file\r\n"
                     "   Total of 1 files not found\r\n"
                     "\r\n"
                     "Total of 3 unreconciled filenames\r\n"
                     "Hit [Enter] to continue\r\n");
    EXPECT_EQ(REPORT, GETFILE(SNAPLEAF_SOURCE_DIR "/tests/fixtures/missing.txt"));
    EXPECT_EQ(album::MCOUNT, 3);
}

TEST_F(Reconcile, EverythingMatchedNeedsNoPause) {
    const std::string shown = RECONCILERUN({{"A.JPG", "B.GIF"}, {"B.GIF", "A.JPG"}}, &REPORT, "");
    EXPECT_EQ(shown, "2 Image files in directory\r\n   Total of 0 files not found\r\n"
                     "2 File names in caption file\r\n   Total of 0 files not found\r\n\r\n"
                     "Total of 0 unreconciled filenames\r\n");
    EXPECT_EQ(album::MCOUNT, 0);
}

TEST_F(Reconcile, EdgeCasesOfTheMatch) {
    const struct {
        const char *NAME;
        TABLES T;
        int MCOUNT;
        std::vector<std::string> REPORTED;
    } cases[] = {
        {"NoImages", {{}, {"A.JPG", "B.JPG"}}, 2, {"A.JPG", "B.JPG"}},
        {"NoCaptions", {{"A.JPG"}, {}}, 1, {"A.JPG"}},
        {"OtherExtension", {{"IMG001.JPG"}, {"IMG001.JPE"}}, 2, {"IMG001.JPG", "IMG001.JPE"}},
        {"DirectoryPart", {{"A.JPG"}, {"SUB/A.JPG"}}, 2, {"A.JPG", "SUB/A.JPG"}},
        {"TwiceAndPresent", {{"A.JPG"}, {"A.JPG", "A.JPG"}}, 0, {}},
        {"TwiceAndAbsent", {{}, {"P.PNG", "P.PNG"}}, 2, {"P.PNG", "P.PNG"}},
    };
    for (const auto &c : cases) {
        RECONCILERUN(c.T, &REPORT);
        EXPECT_EQ(album::MCOUNT, c.MCOUNT) << c.NAME;
        for (const auto &n : c.REPORTED)
            EXPECT_NE(REPORT.find("\r\n" + n + " Not found\r\n"), std::string::npos)
                << c.NAME << ' ' << n;
        EXPECT_EQ(static_cast<std::size_t>(std::count(REPORT.begin(), REPORT.end(), '\n')),
                  6 + c.REPORTED.size())
            << c.NAME;
    }
}

TEST_F(Reconcile, WholeNamesAndCaseVariantsKeepEachReportInItsTablesOrder) {
    RECONCILERUN(
        {{"IMG_20240101_123456.JPG", "IMG_20240101_777777.JPG", "X.JPG", "X.JPG", "Y.JPG", "Y.JPG"},
         {"IMG_20240101_999999.JPG", "X.JPG", "IMG_20240101_123456.JPG", "Z.JPG",
          "IMG_20240101_999999.JPG", "X.JPG", "A.JPG"}},
        &REPORT);
    // Two files of the folder that differ only in case both match one caption name.
    EXPECT_EQ(REPORT, "Image files in directory but not in caption file:\r\n"
                      "IMG_20240101_777777.JPG Not found\r\n"
                      "Y.JPG Not found\r\nY.JPG Not found\r\n"
                      "   Total of 3 files not found\r\n\r\n"
                      "File names in caption file but not in directory:\r\n"
                      "IMG_20240101_999999.JPG Not found\r\nZ.JPG Not found\r\n"
                      "IMG_20240101_999999.JPG Not found\r\nA.JPG Not found\r\n"
                      "   Total of 4 files not found\r\n\r\n");
    EXPECT_EQ(album::MCOUNT, 7);
}

// The largest tables, against a plain scan of every name for every name.
TEST_F(Reconcile, TheLargestTablesGiveThePlainScansReport) {
    TABLES t;
    for (int i = 1; i <= 999; ++i)
        t.DIRECTORY.push_back("IMG_" + std::to_string(i % 700) + ".JPG");
    std::sort(t.DIRECTORY.begin(), t.DIRECTORY.end());
    for (int i = 1; i <= 1000; ++i)
        t.CAPTIONS.push_back("IMG_" + std::to_string((i * 7) % 1300) + ".JPG");
    std::shuffle(t.CAPTIONS.begin(), t.CAPTIONS.end(), std::mt19937(3));
    const auto unmatched = [](const std::vector<std::string> &from,
                              const std::vector<std::string> &in) {
        std::string lines;
        int n = 0;
        for (const auto &name : from)
            if (std::find(in.begin(), in.end(), name) == in.end()) {
                lines += name + " Not found\r\n";
                ++n;
            }
        return lines + "   Total of " + std::to_string(n) + " files not found\r\n\r\n";
    };
    RECONCILERUN(t, &REPORT);
    EXPECT_EQ(REPORT, "Image files in directory but not in caption file:\r\n" +
                          unmatched(t.DIRECTORY, t.CAPTIONS) +
                          "File names in caption file but not in directory:\r\n" +
                          unmatched(t.CAPTIONS, t.DIRECTORY));
}

} // namespace
