// The album pass: the chain of album pages and the closing page.
#pragma once

#include "album/run.h"

namespace album {

/// Reads run's caption file IFL again and writes the chain of album pages of at most FOTOPG
/// items each, then the closing page, showing each album page's name on the console.
/// Image sources take the listed spelling of a name given in another case (FNAMS must be
/// sorted); sources and links are percent-escaped for the browser. Every page declares
/// UTF-8 when utf8_pages is set (the caption name pass sets it).
/// Ends the program (status 0) before creating a page that is the caption file, the report,
/// a pipe or socket, or a link of another user. An I/O failure ends the program with the
/// error report; finished pages stay. Returns the number of the closing page: the pages are
/// numbered 1 to it, as album::page_name names them.
long long ALBUMPASS(Run &run);

} // namespace album
