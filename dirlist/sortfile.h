// Ordering the lister's tables by name.
#pragma once

namespace dirlist {

/// Sorts entries 1 to NUMFILS by name in byte order, each entry's attribute and size
/// moving with it. No error.
void SORTFILE();

} // namespace dirlist
