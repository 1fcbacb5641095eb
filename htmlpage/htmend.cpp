#include "host/ioresult.h"
#include "htmlpage/frame.h"

namespace htmlpage {

void HTMEND(host::TEXTFILE &f, host::STRING next) {
    using host::IOCHECK;
    using host::WRITELN;
    WRITELN(f, "<BR><HL><BR><BR>");
    IOCHECK();
    WRITELN(f, "<A HREF=\"", next, "\">Next file</A>");
    IOCHECK();
    WRITELN(f, "<BR><HL><BR><BR>");
    IOCHECK();
    WRITELN(f, "</BODY>");
    IOCHECK();
    WRITELN(f, "</HTML>");
    IOCHECK();
    host::FLUSH(f);
    IOCHECK();
    host::CLOSE(f);
    IOCHECK();
}

} // namespace htmlpage
