#include "dirlist/dirget.h"
#include "dirlist/globals.h"
#include "util/upper.h"

namespace dirlist {

void STUFFDIR(host::SEARCHREC r) {
    ++NUMFILS;
    util::UPPER(r.NAME);
    FNAMS[NUMFILS] = r.NAME;
    FATTR[NUMFILS] = r.ATTR;
    FLEN[NUMFILS] = r.SIZE;
}

} // namespace dirlist
