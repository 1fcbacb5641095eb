// The whole run: the album builder's stages in order, and the end of the run.
#pragma once

namespace album {

/// Start-up, image inventory, caption name pass, reconciliation, album pass and the end of
/// the run. Ends through HALT or the error test when a stage stops the run.
void SNAPLEAF();

/// Closes the caption file and the report, deletes the report when MCOUNT is 0, and ends
/// the program normally. An I/O failure ends it with the error report.
void ENDRUN();

} // namespace album
