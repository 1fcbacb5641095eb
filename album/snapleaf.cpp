#include "album/snapleaf.h"

#include "album/albumpass.h"
#include "album/captionnames.h"
#include "album/inventory.h"
#include "album/reconcile.h"
#include "album/startup.h"
#include "host/statements/statements.h"
#include "util/closefl.h"

namespace album {

// Each stage hands the next what it sets in the run, and nothing else.
void SNAPLEAF(Run &run, const Options &options) {
    STARTUP(run, options); // IFN, FNROOT, MFN; MFL created, MCOUNT 0; IFL open for reading
    INVENTORY(run);        // listing filled and sorted, its WPATH, VNAME, LASTDERR
    CAPTIONNAMES(run);     // FFNAMS, NFFILS, extra_names, utf8_pages
    RECONCILE(run);        // MCOUNT; the report's lines in MFL
    ALBUMPASS(run);        // the pages through OFN and OFL
    ENDRUN(run);           // IFL and MFL closed, MFL erased when MCOUNT is 0
}

void ENDRUN(Run &run) {
    // A failure that CLOSEFL leaves pending is reported by the erase, or, where the report
    // stays, by the end of the run.
    util::CLOSEFL(run.IFL, run.MFL);
    if (run.MCOUNT == 0) host::ERASE(run.MFL);
}

} // namespace album
