#include "dirlist/stuffdir.h"

#include "host/base/upcase.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace dirlist {

host::STRING upper_and_case(std::string_view name, LowerBits &lower) {
    // One pass gives both, and the name is made once; only the bytes written are read.
    std::array<char, 255> upper;
    lower.reset();
    const std::size_t length = std::min<std::size_t>(name.size(), upper.size());
    for (std::size_t p = 0; p < length; ++p) {
        const auto c = static_cast<unsigned char>(name[p]);
        const unsigned char u = host::UPCASE(c);
        if (u != c) lower.set(p);
        upper[p] = static_cast<char>(u);
    }
    return host::STRING(std::string_view(upper.data(), length));
}

void STUFFDIR(Listing &listing, const host::SEARCHREC &r) {
    const int n = ++listing.NUMFILS;
    // The entry is written whole, once.
    listing.FNAMS[n] = upper_and_case(r.NAME, listing.lower_letters[n]);
}

} // namespace dirlist
