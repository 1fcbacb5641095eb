/*
 * The first test changes files between calls of look_at to show that no outdated answer survives;
 * the second compares pairs of names by same_name.
 */
#include "host/pathinfo.h"

#include "host/ioresult.h"
#include "host/statements.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A look is kept only while the program changes nothing: what it creates or removes is
// seen at the next look.
TEST(PathInfo, ALookIsRenewedOnceTheProgramCreatesOrRemovesAFile) {
    SCRATCHDIR dir;
    struct stat st {};
    // This look finds nothing, so an answer kept past REWRITE would fail the next check.
    EXPECT_FALSE(host::look_at("page.htm", st));
    host::TEXTFILE f;
    host::ASSIGN(f, "page.htm");
    host::REWRITE(f);
    EXPECT_TRUE(host::look_at("page.htm", st));
    host::CLOSE(f);
    host::ERASE(f);
    // The look before CLOSE and ERASE found the file, so this one must ask again.
    EXPECT_FALSE(host::look_at("page.htm", st));
    PUTFILE("page.htm", "x");
    host::RESET(f);
    EXPECT_TRUE(host::look_at("page.htm", st));
    host::CLOSE(f);
    EXPECT_EQ(host::IORESULT(), 0);
}

TEST(PathInfo, NamesAreTheSameOnceResolvedOnTheText) {
    SCRATCHDIR dir;
    const std::string &here = dir.PATH();
    const struct {
        // The fourth row leaves the scratch folder and re-enters it by its last name part; the
        // last row shows that "\" is an ordinary character here.
        std::string A, B;
        bool SAME;
    } cases[] = {
        {"trip.txt", "./trip.txt", true},
        {"a/../trip.txt", "trip.txt", true},
        {"trip.txt", here + "/trip.txt", true},
        {"../" + here.substr(here.rfind('/') + 1) + "/trip.txt", "trip.txt", true},
        {"trip.txt", "trip.htm", false},
        {"x\\trip.txt", "x/trip.txt", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(host::same_name(c.A, c.B), c.SAME) << c.A << " / " << c.B;
}

} // namespace
