// The reconciliation of the directory with the caption file, and its report.
#pragma once

namespace album {

/// Compares FNAMS (sorted, as the inventory leaves it) with FFNAMS in both directions,
/// writes every unmatched name to the report MFL in its table's order, shows the counts,
/// sets MCOUNT and, when anything is unmatched, waits for Enter. An I/O failure ends the
/// program with the error report.
void RECONCILE();

} // namespace album
