// The fixed head of every album page.
#pragma once

#include "host/base/shortstr.h"
#include "host/services/textfile.h"

namespace htmlpage {

/// Binds f to name, creates the file (replacing one of that name) and writes the nine head
/// lines with name as the document title and heading as the H2 heading; when utf8 is true,
/// a tenth right after "<HEAD>" declares the page's characters UTF-8. An I/O failure ends
/// the program with the error report (3 for a missing directory, 5 for a read-only file).
void HTMTOP(host::TEXTFILE &f, host::STRING name, host::STRING heading, bool utf8);

} // namespace htmlpage
