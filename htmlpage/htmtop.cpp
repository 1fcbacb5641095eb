#include "htmlpage/htmtop.h"
#include "buildsettings.h"
#include "host/statements/statements.h"

namespace htmlpage {

void HTMTOP(host::TEXTFILE &f, host::STRING name, host::STRING heading, bool utf8) {
    using host::WRITELN;
    host::ASSIGN(f, name);
    host::REWRITE(f);
    WRITELN(f, "<HTML>");
    WRITELN(f, "<HEAD>");
    // A server that names no character set leaves the character set to the browser's guess,
    // which can take UTF-8 text for another set.
    if (utf8) WRITELN(f, R"(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=utf-8">)");
    WRITELN(f, "<TITLE>", name, "</TITLE>");
    WRITELN(f, "</HEAD>");
    WRITELN(f, "<BODY>");
    WRITELN(f, "<H2>", heading, "</H2>");
    WRITELN(f, "<BR><BR>");
    WRITELN(f, "<h3>File created with program snapleaf ", build::page_credit, "</h3>");
    WRITELN(f, "<BR><BR>");
}

} // namespace htmlpage
