#include "util/editdistance.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace util {

namespace {

constexpr int most = 255; // bytes of a text that are measured

using Row = std::array<int, most + 1>; // the distances of one prefix of a to b's prefixes

int &cell(Row &row, int j) {
    return row[static_cast<std::size_t>(j)];
}

} // namespace

int edit_distance(std::string_view a, std::string_view b, int limit) {
    a = a.substr(0, most);
    b = b.substr(0, most);
    const int la = static_cast<int>(a.size());
    const int lb = static_cast<int>(b.size());
    const int beyond = limit + 1;
    if (std::abs(la - lb) > limit) return beyond;
    // Row i of the table holds the distances from a's first i bytes to each prefix of b.
    // Only the band of cells within limit of the diagonal can stay within limit, so only
    // they are worked out, and each row marks the cells just outside its band as beyond,
    // for the next row to read. Three rows are kept, for a swap reaches two rows back.
    std::array<Row, 3> rows;
    for (int j = 0; j <= std::min(lb, limit); ++j)
        cell(rows[0], j) = j;
    if (limit < lb) cell(rows[0], limit + 1) = beyond;
    for (int i = 1; i <= la; ++i) {
        Row &row = rows[static_cast<std::size_t>(i % 3)];
        Row &up = rows[static_cast<std::size_t>((i - 1) % 3)];
        Row &up2 = rows[static_cast<std::size_t>((i + 1) % 3)];
        const int lo = std::max(0, i - limit);
        const int hi = std::min(lb, i + limit);
        if (lo > 0) cell(row, lo - 1) = beyond;
        int least = beyond;
        for (int j = lo; j <= hi; ++j) {
            int d = i; // to b's empty prefix
            if (j > 0) {
                const char x = a[static_cast<std::size_t>(i - 1)];
                const char y = b[static_cast<std::size_t>(j - 1)];
                d = std::min({cell(up, j) + 1, cell(row, j - 1) + 1, cell(up, j - 1) + (x != y)});
                if (i > 1 && j > 1 && x == b[static_cast<std::size_t>(j - 2)] &&
                    a[static_cast<std::size_t>(i - 2)] == y)
                    d = std::min(d, cell(up2, j - 2) + 1);
            }
            cell(row, j) = std::min(d, beyond);
            least = std::min(least, d);
        }
        if (hi < lb) cell(row, hi + 1) = beyond;
        if (least > limit) return beyond;
    }
    return cell(rows[static_cast<std::size_t>(la % 3)], lb);
}

} // namespace util
