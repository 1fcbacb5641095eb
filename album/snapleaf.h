// The whole run: the album builder's stages in order.
#pragma once

namespace album {

/// Start-up, image inventory, caption name pass, reconciliation, album pass and the end of
/// the run. Ends through HALT or the error test when a stage stops the run.
void SNAPLEAF();

} // namespace album
