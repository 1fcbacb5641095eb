#include "util/nearwords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Found = std::vector<std::pair<std::size_t, int>>; // (word's place, edits)

Found near(const std::vector<std::string> &words, const std::string &text, int limit) {
    Found found;
    util::NearWords(words).each_near(text, limit,
                                     [&found](std::size_t k, int d) { found.emplace_back(k, d); });
    return found;
}

TEST(NearWords, CountsSlipsOfTypingUpToTheLimit) {
    const std::vector<std::string> words{"IMG_0012.JPG", "IMG_0013.JPG",
                                         "IMG_012.JPG",  "IMG_00012.JPG",
                                         "IMG_0021.JPG", "IMG_0099.JPG",
                                         "IMG_0999.JPG", "IMG_0012.JPEG.BAK",
                                         "img_0012.jpg"}; // bytes as given: folding case is the
                                                          // caller's
    // In byte order of the words: IMG_00012 first, IMG_012 after IMG_0099.
    EXPECT_EQ(near(words, "IMG_0012.JPG", 2),
              (Found{{3, 1}, {0, 0}, {1, 1}, {4, 1}, {5, 2}, {2, 1}}));
    EXPECT_EQ(near(words, "IMG_0012.JGP", 1), (Found{{0, 1}})); // two swapped
    EXPECT_EQ(near(words, "IMG_0012.JGP", 2), (Found{{3, 2}, {0, 1}, {1, 2}, {4, 2}, {2, 2}}));
    EXPECT_EQ(near(words, "IMG_0012.JPG", 0), (Found{{0, 0}}));
}

TEST(NearWords, ReportsEveryCopyOfAWordAndTheEmptyOne) {
    EXPECT_EQ(near({"AB", "", "AB", "XY"}, "A", 1), (Found{{1, 1}, {0, 1}, {2, 1}}));
    EXPECT_EQ(near({}, "A", 2), Found{});
}

// The whole table, no band and no early end: what the measure must agree with.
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

// Every word of up to five bytes over a small alphabet, against texts of up to six: each
// edge of the band, every passing over of words that begin alike, and a swap that cannot
// be had with another edit of the same byte ("CA" to "ABC" is three) are met.
TEST(NearWords, AgreesWithTheWholeTableForEveryShortWord) {
    std::vector<std::string> texts{""};
    for (std::size_t k = 0; k < texts.size() && texts[k].size() < 6; ++k)
        for (const char c : {'A', 'B', 'C'})
            texts.push_back(texts[k] + c);
    std::vector<std::string> words;
    for (const auto &t : texts)
        if (t.size() <= 5) words.push_back(t);
    std::reverse(words.begin(), words.end()); // in no order
    const util::NearWords index(words);
    for (std::size_t x = 0; x < texts.size(); x += 3) {
        for (const int limit : {0, 1, 2}) {
            Found expected;
            for (std::size_t k = 0; k < words.size(); ++k)
                if (const int d = full_distance(words[k], texts[x]); d <= limit)
                    expected.emplace_back(k, d);
            Found found;
            index.each_near(texts[x], limit,
                            [&found](std::size_t k, int d) { found.emplace_back(k, d); });
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << texts[x] << " within " << limit;
        }
    }
}

TEST(NearWords, LooksAtTheFirst255BytesOnly) {
    const std::string a(255, 'x');
    EXPECT_EQ(near({a + "yyyy", std::string(254, 'x') + "y"}, a, 2), (Found{{0, 0}, {1, 1}}));
}

} // namespace
