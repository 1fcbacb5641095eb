// The image inventory: the JPG, GIF and BMP entries of the current directory.
#pragma once

namespace album {

/// Lists "*.jpg", "*.gif" and "*.bmp" of the current directory into the lister's tables,
/// shows a count line per kind and the outcome, and sorts the names. The lister may end
/// the program (full table, drive not ready); an I/O failure ends it with the error report.
void INVENTORY();

} // namespace album
