#include "buildsettings.h"
#include "host/statements.h"
#include "htmlpage/frame.h"

namespace htmlpage {

void HTMTOP(host::TEXTFILE &f, host::STRING name, host::STRING heading) {
    using host::WRITELN;
    host::ASSIGN(f, name);
    host::REWRITE(f);
    WRITELN(f, "<HTML>");
    WRITELN(f, "<HEAD>");
    WRITELN(f, "<TITLE>", name, "</TITLE>");
    WRITELN(f, "</HEAD>");
    WRITELN(f, "<BODY>");
    WRITELN(f, "<H2>", heading, "</H2>");
    WRITELN(f, "<BR><BR>");
    WRITELN(f, "<h3>File created with program snapleaf ", build::page_credit, "</h3>");
    WRITELN(f, "<BR><BR>");
}

} // namespace htmlpage
