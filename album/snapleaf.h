// The whole run: the album builder's stages in order, and the end of the run.
#pragma once

#include "album/options.h"
#include "album/run.h"

namespace album {

/// Start-up (with the root of options), image inventory, caption name pass,
/// reconciliation, album pass and the end of the run, each on run, which must be fresh.
/// Ends through HALT or the error test when a stage stops the run.
void SNAPLEAF(Run &run, const Options &options);

/// Closes the caption file and the report of run, deletes the report when MCOUNT is 0,
/// and ends the program normally. An I/O failure ends it with the error report.
void ENDRUN(Run &run);

} // namespace album
