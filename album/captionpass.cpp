/*
 * Collects the image names of the caption file in the global table FFNAMS: CAPTIONNAMES clears the
 * counts, reads the title and passes over the lines, and store_caption_name takes each name from
 * the global LINE.
 */
#include "album/captionpass.h"

#include "album/captionline.h"
#include "album/captionread.h"
#include "album/globals.h"
#include "host/statements.h"
#include "util/upper.h"

namespace album {

void store_caption_name() {
    FOTON.assign(image_name(LINE));
    util::UPPER(FOTON);
    if (NFFILS < MAXFN) {
        // Counting up first keeps the table 1-based: the first name goes to FFNAMS[1].
        ++NFFILS;
        FFNAMS[NFFILS] = FOTON;
    } else {
        ++extra_names;
    }
}

void CAPTIONNAMES() {
    NFFILS = 0;
    extra_names = 0;
    host::RESET(IFL);
    CaptionLines in(IFL, CaptionLines::Failure::ends_program);
    read_title(in, ALINE);
    walk_lines(in, [](long long, LineKind kind) {
        if (kind == LineKind::name) store_caption_name();
    });
    host::CLOSE(IFL);
    if (extra_names > 0) {
        host::WRITELN("WARNING -- ", extra_names, " more file names in caption file beyond ", MAXFN,
                      " are not reconciled");
    }
}

} // namespace album
