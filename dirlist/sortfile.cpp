#include "dirlist/sortfile.h"

#include "dirlist/tables.h"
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
    if (lower_letters[a] != lower_letters[b]) return spelling(a) < spelling(b);
    return a < b;
}

// One entry of the four tables, held while its place is taken.
struct Entry {
    host::STRING name;
    LowerBits lower;
    std::uint8_t attr;
    std::int32_t len;
};

Entry take(int i) {
    return {FNAMS[i], lower_letters[i], FATTR[i], FLEN[i]};
}

void put(int i, const Entry &e) {
    FNAMS[i] = e.name;
    lower_letters[i] = e.lower;
    FATTR[i] = e.attr;
    FLEN[i] = e.len;
}

} // namespace

void SORTFILE() {
    // Sorting positions, then moving each entry once along the cycles of the permutation,
    // spares the entries of almost 300 bytes the exchanges of a sort.
    std::array<std::int16_t, MAXFN + 1> from{}; // from[k]: the entry that belongs at k
    std::iota(from.begin() + 1, from.begin() + NUMFILS + 1, std::int16_t{1});
    // A folder of one kind comes sorted from the search already: then nothing moves.
    if (std::is_sorted(from.begin() + 1, from.begin() + NUMFILS + 1, before)) return;
    std::sort(from.begin() + 1, from.begin() + NUMFILS + 1, before);
    for (int start = 1; start <= NUMFILS; ++start) {
        if (from[start] == start) continue;
        const Entry first = take(start);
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
        if (lower_letters[i][p - 1]) s.set(p, static_cast<unsigned char>(s[p] + ('a' - 'A')));
    return s;
}

int find_name(const host::STRING &upper) {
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

host::STRING listed_spelling(const host::STRING &name) {
    host::STRING upper = name;
    util::UPPER(upper);
    const int first = find_name(upper);
    if (first == 0) return name;
    for (int i = first; i <= NUMFILS && FNAMS[i] == upper; ++i)
        if (spelling(i) == name) return name;
    return spelling(first);
}

} // namespace dirlist
