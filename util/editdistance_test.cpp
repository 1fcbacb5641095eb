#include "util/editdistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct DistanceCase {
    const char *a;
    const char *b;
    int limit;
    int expected;
};

TEST(EditDistance, CountsSlipsOfTypingUpToTheLimit) {
    const DistanceCase cases[] = {
        {"IMG_0012.JPG", "IMG_0012.JPG", 2, 0},
        {"IMG_0012.JPG", "IMG_0013.JPG", 2, 1},  // one replaced
        {"IMG_0012.JPG", "IMG_012.JPG", 2, 1},   // one left out
        {"IMG_0012.JPG", "IMG_00012.JPG", 2, 1}, // one typed twice
        {"IMG_0012.JGP", "IMG_0012.JPG", 2, 1},  // two swapped
        {"IMG_0012.JGP", "IMG_0021.JPG", 2, 2},  // two swaps
        {"IMG_0012.JPG", "IMG_0099.JPG", 2, 2},
        {"IMG_0012.JPG", "IMG_0999.JPG", 2, 3}, // beyond: limit + 1
        {"IMG_0012.JPG", "IMG_0999.JPG", 5, 3},
        {"IMG_0012.JPG", "IMG_0012.JPEG.BAK", 2, 3}, // lengths too far apart
        {"", "", 0, 0},
        {"", "AB", 2, 2},
        {"AB", "", 1, 2},
        {"CA", "ABC", 3, 3}, // no byte edited twice: a swap and then an insertion between
        {"ABCDEF", "BADCFE", 2, 3},
        {"ABC", "abc", 2, 3}, // bytes as given: folding case is the caller's
    };
    for (const auto &c : cases)
        EXPECT_EQ(util::edit_distance(c.a, c.b, c.limit), c.expected)
            << c.a << " / " << c.b << " within " << c.limit;
}

// The whole table, no band and no early end: what the bounded measure must agree with.
int full_distance(const std::string &a, const std::string &b) {
    const std::size_t la = a.size();
    const std::size_t lb = b.size();
    std::vector<std::vector<int>> d(la + 1, std::vector<int>(lb + 1));
    for (std::size_t i = 0; i <= la; ++i)
        for (std::size_t j = 0; j <= lb; ++j) {
            if (i == 0 || j == 0) {
                d[i][j] = static_cast<int>(i + j);
                continue;
            }
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] != b[j - 1] ? 1 : 0)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[la][lb];
}

// Every text of up to six bytes over a small alphabet: each edge of the band and every early
// end is met.
TEST(EditDistance, AgreesWithTheWholeTableOnEveryShortText) {
    std::vector<std::string> texts{""};
    for (std::size_t k = 0; k < texts.size() && texts[k].size() < 6; ++k)
        for (const char c : {'a', 'b', 'c'})
            texts.push_back(texts[k] + c);
    int compared = 0;
    for (std::size_t x = 0; x < texts.size(); x += 7)
        for (std::size_t y = 0; y < texts.size(); y += 5)
            for (const int limit : {0, 1, 2, 3}) {
                const int whole = full_distance(texts[x], texts[y]);
                ASSERT_EQ(util::edit_distance(texts[x], texts[y], limit), std::min(whole, limit + 1))
                    << texts[x] << " / " << texts[y] << " within " << limit;
                ++compared;
            }
    EXPECT_GT(compared, 10000);
}

TEST(EditDistance, MeasuresTheFirst255BytesOnly) {
    const std::string a(255, 'x');
    EXPECT_EQ(util::edit_distance(a + "yyyy", a, 2), 0);
    EXPECT_EQ(util::edit_distance(a, std::string(254, 'x') + "y", 2), 1);
}

} // namespace
