// --init: a first caption file that names every image of the folder, for the user to fill.
#pragma once

#include "album/run.h"

#include <string>

namespace album {

/// Writes ROOT.txt (root followed by ".txt", into run's IFN and IFL) when nothing of that name
/// exists: the root as the title line, an empty line, then each image of the current
/// folder that a run lists, in the listing's order and spelt as on disk, alone on its line
/// and followed by an empty line; lines end in LF. An image whose name no caption line can
/// name (it holds a blank or a line end, or starts with Ctrl-Z) is left out and named on
/// standard error. Nothing is asked, and no report or page is written. Returns the exit
/// status: 0 after one line on standard output that says what was written, and a second one
/// that counts the pictures of kinds the listing does not take (.jpeg, .png, ...) and names
/// their endings, when there are any; 1 after a complaint on standard error when something
/// of that name exists, which is left as it is. Ends the program with status 2 after a
/// complaint when the folder cannot be listed or holds MAXFN or more images (nothing
/// written), when the file cannot be made or written (nothing is left of it), or when
/// standard output takes nothing.
int init_captions(Run &run, const std::string &root);

} // namespace album
