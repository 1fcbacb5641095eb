// The reconciliation of the directory with the caption file, and its report.
#pragma once

#include "album/run.h"

namespace album {

/// Compares run's FNAMS (sorted, as the inventory leaves it) with its FFNAMS in both
/// directions,
/// writes every unmatched name to the report MFL in its table's order, shows the counts,
/// sets MCOUNT and, when anything is unmatched, waits for Enter. An I/O failure ends the
/// program with the error report.
void RECONCILE(Run &run);

} // namespace album
