#include "util/nearwords.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace util {

namespace {

constexpr std::size_t most = 255; // bytes of a word or text that are looked at

NearWords::Counts counted(std::string_view text) {
    NearWords::Counts c{};
    for (const char b : text)
        ++c[static_cast<unsigned char>(b) % c.size()];
    return c;
}

// Twice the fewest edits that can turn text of counts a into text of counts b, or less.
int counts_apart(const NearWords::Counts &a, const NearWords::Counts &b) {
    int apart = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        apart += std::abs(a[k] - b[k]);
    return apart;
}

// The table of distances between a word's first d bytes (row d) and the text's first j
// bytes, kept only in the band of the cells that can stay within the limit: row d holds
// j = d - limit - 1 .. d + limit + 1 in slots 0 .. 2 * limit + 2, the cells at both edges
// and those beyond the text's end holding beyond. A cell's neighbours above, to the left,
// on the diagonal and two rows up on the diagonal then lie in the slots s + 1, s - 1, s and s.
class Band {
  public:
    Band(int limit, std::size_t rows, std::string_view text)
        : limit_(limit), width_(2 * limit + 3), text_(text), cells_(rows * width()) {
        for (int s = 0; s < width_; ++s) {
            const int j = s - limit_ - 1;
            cell(0, s) = j >= 0 && j <= std::min(limit_, length()) ? j : beyond();
        }
    }

    int beyond() const { return limit_ + 1; }

    // Works out row d of word (d >= 1, rows up to d - 1 done for the same first bytes);
    // returns the row's least distance.
    int next_row(std::string_view word, int d) {
        const int b = beyond();
        int *row = &cell(d, 0);
        const int *up = row - width_;
        const int *up2 = d > 1 ? up - width_ : nullptr;
        const char x = word[static_cast<std::size_t>(d - 1)];
        const char x_before = d > 1 ? word[static_cast<std::size_t>(d - 2)] : 0;
        const char *t = text_.data();
        // Slot s stands for text position j = first + s; the band holds j = d - limit
        // .. d + limit, of which only 0 .. the text's length exist.
        const int first = d - limit_ - 1;
        const int lo = std::max(1, 1 - first);                 // the first slot with j >= 1
        const int hi = std::min(width_ - 2, length() - first); // the last one within the text
        for (int s = 0; s < lo; ++s)
            row[s] = b;
        int least = b;
        if (-first >= 1) least = row[-first] = std::min(d, b); // j = 0 lies in the band
        for (int s = lo; s <= hi; ++s) {
            const int j = first + s;
            const char y = t[j - 1];
            int v = up[s] + (x == y ? 0 : 1);
            v = std::min(v, up[s + 1] + 1);
            v = std::min(v, row[s - 1] + 1);
            if (up2 != nullptr && j > 1 && x == t[j - 2] && x_before == y)
                v = std::min(v, up2[s] + 1);
            v = std::min(v, b);
            row[s] = v;
            least = std::min(least, v);
        }
        for (int s = std::max(hi + 1, lo); s < width_; ++s)
            row[s] = b;
        return least;
    }

    // The distance of a word of d bytes, its rows done, to the whole text; beyond when
    // the lengths lie too far apart.
    int distance(int d) {
        const int s = length() - d + limit_ + 1;
        return s >= 1 && s < width_ - 1 ? cell(d, s) : beyond();
    }

  private:
    int length() const { return static_cast<int>(text_.size()); }
    std::size_t width() const { return static_cast<std::size_t>(width_); }
    int &cell(int d, int s) {
        return cells_[static_cast<std::size_t>(d) * width() + static_cast<std::size_t>(s)];
    }

    int limit_;              // the most edits that count as near
    int width_;              // cells a row holds
    std::string_view text_;  // what the words are measured against
    std::vector<int> cells_; // the rows, one after another
};

} // namespace

NearWords::NearWords(std::vector<std::string> words) : place_(words.size()) {
    for (auto &w : words)
        if (w.size() > most) w.resize(most);
    std::iota(place_.begin(), place_.end(), std::size_t{0});
    std::stable_sort(place_.begin(), place_.end(),
                     [&words](std::size_t a, std::size_t b) { return words[a] < words[b]; });
    words_.reserve(words.size());
    alike_.reserve(words.size());
    for (const std::size_t p : place_) {
        const std::string &w = words[p];
        std::size_t n = 0;
        if (!words_.empty()) {
            const std::string &before = words_.back();
            n = static_cast<std::size_t>(
                std::mismatch(w.begin(), w.end(), before.begin(), before.end()).first - w.begin());
        }
        alike_.push_back(n);
        words_.push_back(w);
        counts_.push_back(counted(w));
        longest_ = std::max(longest_, w.size());
    }
}

void NearWords::each_near(std::string_view text, int limit,
                          const std::function<void(std::size_t k, int edits)> &found) const {
    text = text.substr(0, std::min(text.size(), most));
    Band band(limit, longest_ + 1, text);
    const Counts text_counts = counted(text);
    std::size_t done = 0; // rows worked out for the beginning of the word in hand
    for (std::size_t k = 0; k < words_.size();) {
        const std::string &w = words_[k];
        done = std::min(done, alike_[k]);
        if (counts_apart(counts_[k], text_counts) > 2 * limit) {
            ++k;
            continue;
        }
        bool far = false;
        while (done < w.size() && !far)
            far = band.next_row(w, static_cast<int>(++done)) > limit;
        if (far) {
            // Every word that begins with these bytes is beyond the limit too.
            for (++k; k < words_.size() && alike_[k] >= done; ++k) {
            }
            continue;
        }
        if (const int edits = band.distance(static_cast<int>(w.size())); edits <= limit)
            found(place_[k], edits);
        ++k;
    }
}

} // namespace util
