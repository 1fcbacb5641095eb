#include "album/settings.h"
#include "host/ioresult.h"
#include "htmlpage/frame.h"

namespace htmlpage {

void HTMTOP(host::TEXTFILE &f, host::STRING name, host::STRING heading) {
    using host::IOCHECK;
    using host::WRITELN;
    host::ASSIGN(f, name);
    host::REWRITE(f);
    IOCHECK();
    WRITELN(f, "<HTML>");
    IOCHECK();
    WRITELN(f, "<HEAD>");
    IOCHECK();
    WRITELN(f, "<TITLE>", name, "</TITLE>");
    IOCHECK();
    WRITELN(f, "</HEAD>");
    IOCHECK();
    WRITELN(f, "<BODY>");
    IOCHECK();
    WRITELN(f, "<H2>", heading, "</H2>");
    IOCHECK();
    WRITELN(f, "<BR><BR>");
    IOCHECK();
    WRITELN(f, "<h3>File created with program snapleaf ", album::PAGECREDIT, "</h3>");
    IOCHECK();
    WRITELN(f, "<BR><BR>");
    IOCHECK();
}

} // namespace htmlpage
