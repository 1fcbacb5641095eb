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

// The restricted Damerau-Levenshtein distance of the first 255 bytes of a and b when it is
// at most limit, else limit + 1: one byte inserted, deleted or replaced, or two neighbours
// swapped, no byte edited twice. The measure is the plain table, given up once two rows in
// a row exceed the limit (a cell draws only on the two rows above it), and never begun for
// lengths further apart than the limit. Its branches are left out of the coverage that
// steers the fuzzer, which is the search's, not this measure's.
__attribute__((no_sanitize("coverage"))) int edits(std::string_view a, std::string_view b,
                                                   int limit) {
    a = a.substr(0, 255);
    b = b.substr(0, 255);
    const int over = limit + 1;
    if (std::max(a.size(), b.size()) - std::min(a.size(), b.size()) >
        static_cast<std::size_t>(limit))
        return over;
    const std::size_t w = b.size() + 1;
    static std::vector<int> d;
    d.assign((a.size() + 1) * w, 0);
    const auto at = [&](std::size_t i, std::size_t j) -> int & { return d[i * w + j]; };
    for (std::size_t j = 0; j <= b.size(); ++j)
        at(0, j) = static_cast<int>(j);
    int above = 0; // the least cell of the row above
    for (std::size_t i = 1; i <= a.size(); ++i) {
        at(i, 0) = static_cast<int>(i);
        int least = at(i, 0);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int &cell = at(i, j);
            cell = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                cell = std::min(cell, at(i - 2, j - 2) + 1);
            least = std::min(least, cell);
        }
        if (least > limit && above > limit) return over;
        above = least;
    }
    return std::min(at(a.size(), b.size()), over);
}

// The run that every input reuses: its name tables are hundreds of kilobytes, and making and
// freeing them for each input under the address sanitizer costs more than the matching.
// Each input leaves them as it found them: every entry it filled cleared, none counted.
album::Run &reused_run() {
    static album::Run run;
    return run;
}

void clear(album::Run &run) {
    dirlist::Listing &listing = *run.listing;
    for (int j = 1; j <= listing.NUMFILS; ++j) {
        listing.FNAMS[j] = host::STRING();
        listing.lower_letters[j].reset();
    }
    listing.NUMFILS = 0;
    for (int i = 1; i <= run.NFFILS; ++i)
        run.FFNAMS[i] = host::STRING();
    run.NFFILS = 0;
}

void check_matching(const std::vector<std::string> &folder,
                    const std::vector<std::string> &captions) {
    album::Run &run = reused_run();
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
    clear(run);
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
            const int d = edits(text, words[k], limit);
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
