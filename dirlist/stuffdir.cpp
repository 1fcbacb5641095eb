#include "dirlist/stuffdir.h"

#include "host/base/upcase.h"
#include "util/upper.h"

namespace dirlist {

void STUFFDIR(Listing &listing, host::SEARCHREC r) {
    const int n = ++listing.NUMFILS;
    LowerBits &lower = listing.lower_letters[n];
    lower.reset();
    for (int p = 1; p <= r.NAME.LENGTH(); ++p)
        lower[p - 1] = r.NAME[p] != host::UPCASE(r.NAME[p]);
    util::UPPER(r.NAME);
    listing.FNAMS[n] = r.NAME;
}

} // namespace dirlist
