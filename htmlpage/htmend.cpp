/*
 * Ends a page on a file that must arrive open for output, as HTMTOP leaves it, and hands it back
 * closed.
 */
#include "htmlpage/htmend.h"
#include "host/statements/statements.h"

namespace htmlpage {

void HTMEND(host::TEXTFILE &f, host::STRING next) {
    using host::WRITELN;
    WRITELN(f, "<BR><HL><BR><BR>");
    WRITELN(f, "<A HREF=\"", next, "\">Next file</A>");
    WRITELN(f, "<BR><HL><BR><BR>");
    WRITELN(f, "</BODY>");
    WRITELN(f, "</HTML>");
    host::FLUSH(f);
    host::CLOSE(f);
}

} // namespace htmlpage
