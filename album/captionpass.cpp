#include "album/captionpass.h"

#include "album/captionline.h"
#include "album/globals.h"
#include "host/statements.h"
#include "util/blanks.h"
#include "util/upper.h"

namespace album {

void CAPTIONNAMES() {
    NFFILS = 0;
    NFEXTRA = 0;
    host::RESET(IFL);
    host::READLN(IFL, ALINE);
    LL = 0;
    for (;;) {
        if (host::ISEOF(IFL)) break;
        host::READLN(IFL, LINE);
        util::DEBLANK(LINE);
        const LINEKIND kind = CLASSIFY(LL, LINE);
        if (kind == LINEKIND::NAME) {
            FOTON = IMAGENAME(LINE);
            util::UPPER(FOTON);
            if (NFFILS < MAXFN) {
                ++NFFILS;
                FFNAMS[NFFILS] = FOTON;
            } else {
                ++NFEXTRA;
            }
        }
        LL = NEXTLL(LL, kind, LINE);
    }
    host::CLOSE(IFL);
    if (NFEXTRA > 0) {
        host::WRITELN("WARNING -- ", NFEXTRA, " more file names in caption file beyond ", MAXFN,
                      " are not reconciled");
    }
}

} // namespace album
