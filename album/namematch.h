// Which names of the folder and of the caption file have a partner on the other side.
#pragma once

#include "album/run.h"
#include "host/base/table.h"

namespace album {

/// Sets listed[j] for each entry j of run's FNAMS (1..NUMFILS, sorted) that some entry of
/// its FFNAMS names, and present[i] for each entry i of FFNAMS (1..NFFILS) that names a listed
/// image; both are upper-cased, so a match is of whole names without regard to the case of a to z.
/// Both directions cost n log n. No error.
void match_names(const Run &run, host::Table<bool, MAXFN> &listed,
                 host::Table<bool, MAXFN> &present);

} // namespace album
