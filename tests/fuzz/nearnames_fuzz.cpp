// --check's matching and its near-name search on arbitrary names: a folder's names and a
// caption file's, split at the first NUL byte, each a line. Matched names are equal once
// upper-cased, on both sides, and every name within the limit of edits is offered once,
// with its true number of edits (a plain measure here), and no other.
#include "album/namematch.h"
#include "album/run.h"
#include "dirlist/sortfile.h"
#include "host/base/shortstr.h"
#include "util/nearwords.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t most_names = 12; // each side, so that the plain measure stays quick

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty() && out.size() < most_names) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        out.emplace_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return out;
}

host::STRING upper(std::string_view s) {
    std::string u(s);
    for (char &c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return host::STRING(u);
}

// The restricted Damerau-Levenshtein distance of the first 255 bytes of a and b: one byte
// inserted, deleted or replaced, or two neighbours swapped, no byte edited twice.
int edits(std::string_view a, std::string_view b) {
    a = a.substr(0, 255);
    b = b.substr(0, 255);
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

void check_matching(const std::vector<std::string> &folder,
                    const std::vector<std::string> &captions) {
    album::Run run;
    dirlist::Listing &listing = *run.listing;
    auto &FNAMS = listing.FNAMS;
    std::int16_t &NUMFILS = listing.NUMFILS;
    for (const std::string &name : folder) {
        ++NUMFILS;
        FNAMS[NUMFILS] = upper(name);
        listing.lower_letters[NUMFILS].reset();
    }
    dirlist::SORTFILE(listing);
    for (int j = 2; j <= NUMFILS; ++j)
        if (FNAMS[j].str() < FNAMS[j - 1].str()) std::abort();
    for (const std::string &name : captions) {
        ++run.NFFILS;
        run.FFNAMS[run.NFFILS] = upper(name);
    }
    host::Table<bool, album::MAXFN> listed;
    host::Table<bool, album::MAXFN> present;
    album::match_names(run, listed, present);
    for (int j = 1; j <= NUMFILS; ++j) {
        bool named = false;
        for (int i = 1; i <= run.NFFILS; ++i)
            named = named || run.FFNAMS[i] == FNAMS[j];
        if (listed[j] != named) std::abort();
    }
    for (int i = 1; i <= run.NFFILS; ++i) {
        bool found = false;
        for (int j = 1; j <= NUMFILS; ++j)
            found = found || FNAMS[j] == run.FFNAMS[i];
        if (present[i] != found) std::abort();
        const int first = dirlist::find_name(listing, run.FFNAMS[i]);
        if (found != (first != 0)) std::abort();
        if (first != 0 &&
            (FNAMS[first] != run.FFNAMS[i] || (first > 1 && FNAMS[first - 1] == run.FFNAMS[i])))
            std::abort();
    }
}

void check_near(const std::vector<std::string> &words, const std::vector<std::string> &texts,
                int limit) {
    const util::NearWords near(words);
    for (const std::string &text : texts) {
        std::vector<int> offered(words.size(), -1);
        std::string_view last_word;
        near.each_near(text, limit, [&](std::size_t k, int d) {
            if (k >= words.size() || offered[k] != -1 || d < 0 || d > limit) std::abort();
            const std::string_view word = std::string_view(words[k]).substr(0, 255);
            if (word < last_word) std::abort(); // in byte order of the words
            last_word = word;
            offered[k] = d;
        });
        for (std::size_t k = 0; k < words.size(); ++k) {
            const int d = edits(text, words[k]);
            if (offered[k] != (d <= limit ? d : -1)) std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const int limit = data[0] % 4;
    const std::string_view all(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::size_t cut = std::min(all.find('\0'), all.size());
    const std::vector<std::string> folder = lines(all.substr(0, cut));
    const std::vector<std::string> captions = lines(all.substr(std::min(cut + 1, all.size())));
    check_matching(folder, captions);
    check_near(folder, captions, limit);
    return 0;
}
