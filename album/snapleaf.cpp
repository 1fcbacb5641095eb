#include "album/snapleaf.h"

#include "album/albumpass.h"
#include "album/captionnames.h"
#include "album/inventory.h"
#include "album/reconcile.h"
#include "album/runstate.h"
#include "album/startup.h"
#include "host/statements/statements.h"
#include "util/closefl.h"

namespace album {

// Each stage hands the next what it sets in the program-wide values, and nothing else.
void SNAPLEAF() {
    STARTUP();      // IFN, FNROOT, MFN; MFL created, MCOUNT 0; IFL open for reading
    INVENTORY();    // FWORD, WPATH, DMASK; the lister's tables, sorted, and its VNAME, LASTDERR
    CAPTIONNAMES(); // FFNAMS, NFFILS, extra_names, utf8_pages (through ALINE, LINE, LL, FOTON)
    RECONCILE();    // MCOUNT (through TSTR); the report's lines in MFL
    ALBUMPASS();    // the pages through OFN, OFL, FCOUNT, NFOTO, HSAVE, HSTRING; FILEDONE
    ENDRUN();       // IFL and MFL closed, MFL erased when MCOUNT is 0
}

void ENDRUN() {
    // A failure that CLOSEFL leaves pending is reported by the erase, or, where the report
    // stays, by the end of the run.
    util::CLOSEFL(IFL, MFL);
    if (MCOUNT == 0) host::ERASE(MFL);
}

} // namespace album
