// The foot of every album page that has a successor: the "Next file" link.
#pragma once

#include "host/base/shortstr.h"
#include "host/services/textfile.h"

namespace htmlpage {

/// Writes the five foot lines with a "Next file" link to next, then flushes and closes f.
/// An I/O failure ends the program with the error report.
void HTMEND(host::TEXTFILE &f, host::STRING next);

} // namespace htmlpage
