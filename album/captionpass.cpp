#include "album/captionpass.h"

#include "album/captionline.h"
#include "album/globals.h"
#include "host/console.h"
#include "host/ioresult.h"
#include "util/blanks.h"
#include "util/upper.h"

namespace album {

void CAPTIONNAMES() {
    using host::IOCHECK;
    NFFILS = 0;
    NFEXTRA = 0;
    host::RESET(IFL);
    IOCHECK();
    host::READLN(IFL, ALINE);
    IOCHECK();
    LL = 0;
    for (;;) {
        const bool atend = host::ISEOF(IFL);
        IOCHECK();
        if (atend) break;
        host::READLN(IFL, LINE);
        IOCHECK();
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
    IOCHECK();
    if (NFEXTRA > 0) {
        host::WRITELN("WARNING -- ", NFEXTRA, " more file names in caption file beyond ", MAXFN,
                      " are not reconciled");
        IOCHECK();
    }
}

} // namespace album
