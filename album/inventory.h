// The image inventory: the JPG, GIF and BMP entries of the current directory.
#pragma once

#include "album/run.h"

namespace album {

/// Lists "*.jpg", "*.gif" and "*.bmp" (the table of kinds) of the current directory into
/// run's listing, emptied first, shows a count line per kind and the outcome, and sorts the
/// names. The lister may end
/// the program (full table, drive not ready); an I/O failure ends it with the error report.
void INVENTORY(Run &run);

/// Lists the same entries into run's listing as INVENTORY, quietly: no count line, no
/// screen, no wait. Returns 0 when the names are listed and sorted; MAXFN when the folder
/// holds MAXFN or more of them, which a run does not reconcile; else the search code that
/// stopped the listing (3, 4, 5, 152, ...): the folder could not be listed. No error.
int list_images(Run &run);

} // namespace album
