// The reconciliation of the directory with the caption file, and its report.
#pragma once

#include "host/base/shortstr.h"

namespace album {

extern host::STRING TSTR; ///< the name being sought by the reconciliation

/// Compares FNAMS (sorted, as the inventory leaves it) with FFNAMS in both directions,
/// writes every unmatched name to the report MFL in its table's order, shows the counts,
/// sets MCOUNT and, when anything is unmatched, waits for Enter. An I/O failure ends the
/// program with the error report.
void RECONCILE();

} // namespace album
