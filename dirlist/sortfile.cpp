#include "dirlist/sortfile.h"

#include "dirlist/globals.h"
#include "util/upper.h"

#include <algorithm>
#include <array>
#include <compare>
#include <numeric>

namespace dirlist {

namespace {

// Entry a sorts before entry b: by name, then by spelling; the listing order settles the
// rest, so that the order never depends on the sorting algorithm.
bool before(int a, int b) {
    if (const auto c = FNAMS[a] <=> FNAMS[b]; std::is_neq(c)) return std::is_lt(c);
    if (FLOWER[a] != FLOWER[b]) return spelling(a) < spelling(b);
    return a < b;
}

// One entry of the four tables, held while its place is taken.
struct ENTRY {
    host::STRING NAME;
    LOWERBITS LOWER;
    std::uint8_t ATTR;
    std::int32_t LEN;
};

ENTRY take(int i) {
    return {FNAMS[i], FLOWER[i], FATTR[i], FLEN[i]};
}

void put(int i, const ENTRY &e) {
    FNAMS[i] = e.NAME;
    FLOWER[i] = e.LOWER;
    FATTR[i] = e.ATTR;
    FLEN[i] = e.LEN;
}

} // namespace

void SORTFILE() {
    // Sorting positions, then moving each entry once along the cycles of the permutation,
    // spares the entries of almost 300 bytes the exchanges of a sort.
    std::array<std::int16_t, MAXFN + 1> from{}; // from[k]: the entry that belongs at k
    std::iota(from.begin() + 1, from.begin() + NUMFILS + 1, std::int16_t{1});
    std::sort(from.begin() + 1, from.begin() + NUMFILS + 1, before);
    for (int start = 1; start <= NUMFILS; ++start) {
        if (from[start] == start) continue;
        const ENTRY first = take(start);
        int k = start;
        for (int next = from[k]; next != start; next = from[k]) {
            put(k, take(next));
            from[k] = static_cast<std::int16_t>(k);
            k = next;
        }
        put(k, first);
        from[k] = static_cast<std::int16_t>(k);
    }
}

host::STRING spelling(int i) {
    host::STRING s = FNAMS[i];
    for (int p = 1; p <= s.LENGTH(); ++p)
        if (FLOWER[i][p - 1]) s.SET(p, static_cast<unsigned char>(s[p] + ('a' - 'A')));
    return s;
}

int findname(const host::STRING &upper) {
    int low = 1;
    int high = NUMFILS + 1; // the first entry not below upper lies in low..high
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (FNAMS[mid] < upper)
            low = mid + 1;
        else
            high = mid;
    }
    return low <= NUMFILS && FNAMS[low] == upper ? low : 0;
}

host::STRING listedspelling(const host::STRING &name) {
    host::STRING upper = name;
    util::UPPER(upper);
    const int first = findname(upper);
    if (first == 0) return name;
    for (int i = first; i <= NUMFILS && FNAMS[i] == upper; ++i)
        if (spelling(i) == name) return name;
    return spelling(first);
}

} // namespace dirlist
