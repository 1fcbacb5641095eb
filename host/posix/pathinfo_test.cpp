#include "host/posix/pathinfo.h"

#include "host/base/ioresult.h"
#include "host/statements/statements.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A look is kept only while the program changes nothing: what it creates or removes is
// seen at the next look.
TEST(PathInfo, ALookIsRenewedOnceTheProgramCreatesOrRemovesAFile) {
    ScratchDir dir;
    struct stat st {};
    EXPECT_FALSE(host::look_at("page.htm", st));
    host::TEXTFILE f;
    host::ASSIGN(f, "page.htm");
    host::REWRITE(f);
    EXPECT_FALSE(host::look_at("page.htm", st)); // written under another name until complete
    host::FLUSH(f);
    EXPECT_TRUE(host::look_at("page.htm", st));
    host::CLOSE(f);
    host::ERASE(f);
    EXPECT_FALSE(host::look_at("page.htm", st));
    put_file("page.htm", "x");
    host::RESET(f);
    EXPECT_TRUE(host::look_at("page.htm", st));
    host::CLOSE(f);
    EXPECT_EQ(host::IORESULT(), 0);
}

TEST(PathInfo, NamesAreTheSameOnceResolvedOnTheText) {
    ScratchDir dir;
    const std::string &here = dir.path();
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {"trip.txt", "./trip.txt", true},
        {"a/../trip.txt", "trip.txt", true},
        {"trip.txt", here + "/trip.txt", true},
        {"../" + here.substr(here.rfind('/') + 1) + "/trip.txt", "trip.txt", true},
        {"trip.txt", "trip.htm", false},
        {"x\\trip.txt", "x/trip.txt", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(host::same_name(c.a, c.b), c.same) << c.a << " / " << c.b;
}

} // namespace
