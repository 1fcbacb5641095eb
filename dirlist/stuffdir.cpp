#include "dirlist/stuffdir.h"

#include "dirlist/tables.h"
#include "host/base/upcase.h"
#include "util/upper.h"

namespace dirlist {

void STUFFDIR(host::SEARCHREC r) {
    ++NUMFILS;
    LowerBits &lower = lower_letters[NUMFILS];
    lower.reset();
    for (int p = 1; p <= r.NAME.LENGTH(); ++p)
        lower[p - 1] = r.NAME[p] != host::UPCASE(r.NAME[p]);
    util::UPPER(r.NAME);
    FNAMS[NUMFILS] = r.NAME;
    FATTR[NUMFILS] = r.ATTR;
    FLEN[NUMFILS] = r.SIZE;
}

} // namespace dirlist
