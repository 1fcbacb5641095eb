// The caption name pass: the image names of the caption file, for the reconciliation.
#pragma once

#include "album/run.h"
#include "host/base/shortstr.h"

namespace album {

/// Reads run's caption file IFL from its first line and stores the image name of every
/// entry, upper-cased and whole, in FFNAMS (NFFILS of them); names beyond MAXFN are
/// counted in extra_names and reported on the console. Sets utf8_pages from IFN and every
/// line read. Leaves IFL closed. An I/O failure ends the program with the error report.
void CAPTIONNAMES(Run &run);

/// Stores the image name of the stripped name line as the pass does: the name, upper-cased,
/// appended to run's FFNAMS, or counted in its extra_names when FFNAMS is full. No error.
void store_caption_name(Run &run, const host::STRING &line);

} // namespace album
