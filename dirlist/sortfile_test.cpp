#include "dirlist/sortfile.h"

#include "dirlist/globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dirlist;

namespace {

std::vector<std::string> SORTED(const std::vector<std::string> &names) {
    NUMFILS = 0;
    for (const auto &n : names) {
        ++NUMFILS;
        FNAMS[NUMFILS] = host::STR12(n);
        FATTR[NUMFILS] = static_cast<std::uint8_t>(n.size());
        FLEN[NUMFILS] = static_cast<std::int32_t>(n.size() * 100 + n.back());
    }
    SORTFILE();
    std::vector<std::string> out;
    for (int i = 1; i <= NUMFILS; ++i) {
        const std::string n = FNAMS[i].STR();
        EXPECT_EQ(FATTR[i], n.size()) << n; // attribute moved with it
        EXPECT_EQ(FLEN[i], static_cast<std::int32_t>(n.size() * 100 + n.back())) << n; // and size
        out.push_back(n);
    }
    return out;
}

} // namespace

TEST(Sortfile, OrdersByByteCodesMovingWholeEntries) {
    using V = std::vector<std::string>;
    const struct {
        V IN, OUT;
    } cases[] = {
        {{}, {}},
        {{"ONE.JPG"}, {"ONE.JPG"}},
        {{"X.JPG", "X.GIF", "X.BMP"}, {"X.BMP", "X.GIF", "X.JPG"}},
        {{"IMG2.JPG", "IMG10.JPG"}, {"IMG10.JPG", "IMG2.JPG"}},
        {{"A1.JPG", "A.JPG"}, {"A.JPG", "A1.JPG"}},
        {{"AB", "A", "ABC"}, {"A", "AB", "ABC"}},
        {{"_.JPG", "Z.JPG", "1.JPG", "..JPG", "\xe9.JPG"},
         {"..JPG", "1.JPG", "Z.JPG", "_.JPG", "\xe9.JPG"}},
        {{"B.GIF", "A.JPG", "B.GIF", "A.JPG"}, {"A.JPG", "A.JPG", "B.GIF", "B.GIF"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SORTED(c.IN), c.OUT);
}
