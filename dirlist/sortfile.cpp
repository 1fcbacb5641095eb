#include "dirlist/sortfile.h"

#include "dirlist/stuffdir.h"

#include <algorithm>
#include <array>
#include <compare>
#include <numeric>

namespace dirlist {

namespace {

// Entry a sorts before entry b: by name, then by spelling; the listing order settles the
// rest, so that the order never depends on the sorting algorithm.
bool before(const Listing &l, int a, int b) {
    if (const auto c = l.FNAMS[a] <=> l.FNAMS[b]; std::is_neq(c)) return std::is_lt(c);
    if (l.lower_letters[a] != l.lower_letters[b]) return spelling(l, a) < spelling(l, b);
    return a < b;
}

// One entry of the two tables, held while its place is taken.
struct Entry {
    host::STRING name;
    LowerBits lower;
};

Entry take(const Listing &l, int i) {
    return {l.FNAMS[i], l.lower_letters[i]};
}

void put(Listing &l, int i, const Entry &e) {
    l.FNAMS[i] = e.name;
    l.lower_letters[i] = e.lower;
}

} // namespace

void SORTFILE(Listing &listing) {
    const int NUMFILS = listing.NUMFILS;
    const auto in_order = [&listing](int a, int b) { return before(listing, a, b); };
    // Sorting positions, then moving each entry once along the cycles of the permutation,
    // spares the entries of almost 300 bytes the exchanges of a sort.
    std::array<std::int16_t, MAXFN + 1> from{}; // from[k]: the entry that belongs at k
    std::iota(from.begin() + 1, from.begin() + NUMFILS + 1, std::int16_t{1});
    // A folder of one kind comes sorted from the search already: then nothing moves.
    if (std::is_sorted(from.begin() + 1, from.begin() + NUMFILS + 1, in_order)) return;
    std::sort(from.begin() + 1, from.begin() + NUMFILS + 1, in_order);
    for (int start = 1; start <= NUMFILS; ++start) {
        if (from[start] == start) continue;
        const Entry first = take(listing, start);
        int k = start;
        for (int next = from[k]; next != start; next = from[k]) {
            put(listing, k, take(listing, next));
            from[k] = static_cast<std::int16_t>(k);
            k = next;
        }
        put(listing, k, first);
        from[k] = static_cast<std::int16_t>(k);
    }
}

host::STRING spelling(const Listing &listing, int i) {
    host::STRING s = listing.FNAMS[i];
    for (int p = 1; p <= s.LENGTH(); ++p)
        if (listing.lower_letters[i][p - 1])
            s.set(p, static_cast<unsigned char>(s[p] + ('a' - 'A')));
    return s;
}

int find_name(const Listing &listing, const host::STRING &upper, int near) {
    const auto &FNAMS = listing.FNAMS;
    const int NUMFILS = listing.NUMFILS;
    int low = 1;
    int high = NUMFILS + 1; // the first entry not below upper lies in low..high
    // The entry after near is the answer when near lies below upper and that entry does not.
    if (near >= 1 && near <= NUMFILS && FNAMS[near] < upper) {
        low = near + 1;
        if (low <= NUMFILS && !(FNAMS[low] < upper)) high = low;
    }
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (FNAMS[mid] < upper)
            low = mid + 1;
        else
            high = mid;
    }
    return low <= NUMFILS && FNAMS[low] == upper ? low : 0;
}

host::STRING listed_spelling(const Listing &listing, const host::STRING &name, int &near) {
    // An entry of the same name is spelt as name when its own case bits are name's.
    LowerBits lower;
    const host::STRING upper = upper_and_case(name, lower);
    const int first = find_name(listing, upper, near);
    if (first == 0) return name;
    near = first;
    for (int i = first; i <= listing.NUMFILS && listing.FNAMS[i] == upper; ++i)
        if (listing.lower_letters[i] == lower) return name;
    return spelling(listing, first);
}

} // namespace dirlist
