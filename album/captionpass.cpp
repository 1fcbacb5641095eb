#include "album/captionpass.h"

#include "album/captionline.h"
#include "album/globals.h"
#include "host/statements.h"
#include "util/blanks.h"
#include "util/upper.h"

namespace album {

void CAPTIONNAMES() {
    NFFILS = 0;
    extra_names = 0;
    host::RESET(IFL);
    host::READLN(IFL, ALINE);
    LL = 0;
    for (;;) {
        if (host::ISEOF(IFL)) break;
        host::READLN(IFL, LINE);
        util::DEBLANK(LINE);
        const LineKind kind = classify_line(LL, LINE);
        if (kind == LineKind::name) {
            FOTON.assign(image_name(LINE));
            util::UPPER(FOTON);
            if (NFFILS < MAXFN) {
                ++NFFILS;
                FFNAMS[NFFILS] = FOTON;
            } else {
                ++extra_names;
            }
        }
        LL = next_ll(LL, kind, LINE);
    }
    host::CLOSE(IFL);
    if (extra_names > 0) {
        host::WRITELN("WARNING -- ", extra_names, " more file names in caption file beyond ", MAXFN,
                      " are not reconciled");
    }
}

} // namespace album
