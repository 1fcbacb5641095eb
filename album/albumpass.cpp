#include "album/albumpass.h"

#include "album/captionline.h"
#include "album/captionread.h"
#include "album/pagenames.h"
#include "buildsettings.h"
#include "dirlist/sortfile.h"
#include "host/base/halt.h"
#include "host/base/printable.h"
#include "host/services/console.h"
#include "host/statements/statements.h"
#include "htmlpage/htmend.h"
#include "htmlpage/htmtop.h"
#include "util/blanks.h"
#include "util/htmltext.h"
#include "util/urlescape.h"

namespace album {

namespace {

using host::WRITELN;

// Creating a page replaces its file: one that is the caption file or the report (through a
// link or a second name) would lose the captions or the report to HTML, and a pipe or socket
// would hold the open. The look is the one that the page's open then takes as its own.
void guard_page(const Run &run) {
    const host::WriteTarget target = host::look_for_writing(run.OFN, {&run.IFL, &run.MFL});
    const char *refusal = target.open_file == 0   ? " is the caption file -- page not written"
                          : target.open_file == 1 ? " is the report file -- page not written"
                          : target.pipe_or_socket ? " is a pipe or socket, not a file"
                                                  : nullptr;
    if (refusal == nullptr) return;
    host::end_line(); // the progress line may still be open
    WRITELN(host::bell, "ERROR -- ", host::printable(run.OFN), refusal);
    host::HALT(0);
}

// Page n's number as its heading gives it: in decimal, stripped.
host::STRING page_number(long long n) {
    host::STRING number = host::decimal(n);
    util::DEBLANK(number);
    return number;
}

// What the album pass alone keeps while it writes the pages.
struct Pass {
    long long FCOUNT = 1;  // number of the page being written, from 1; never wraps
    bool FILEDONE = false; // the caption file ended after a page
    host::STRING HSAVE;    // the album title kept for the headings
    host::STRING HSTRING;  // heading of the page being started
};

// The name of page n, into OFN as the pass names it.
host::STRING page_name(const Run &run, long long n) {
    return host::STRING(album::page_name(run.FNROOT, n));
}

// The items of one page, from the caption lines that follow, until FOTOPG items are
// closed or the file ends.
void page_body(Run &run, CaptionReader &reader) {
    host::TEXTFILE &OFL = run.OFL;
    std::int16_t NFOTO = 0; // items closed on the current page, 0..FOTOPG
    WRITELN(OFL, "<UL>");
    reader.start_page();
    CaptionLine line;
    const host::STRING &LINE = line.text;
    host::STRING FOTON; // the image name of the name line, as written
    int near = 0;       // the listing entry of the page's image before
    // The end is asked for before the page's room, as the design does.
    while (!reader.at_end() && NFOTO < FOTOPG) {
        reader.next(line);
        switch (line.kind) {
        case LineKind::name:
            FOTON.assign(image_name(LINE));
            WRITELN(OFL, "<LI><IMG Height=380 align=top SRC=\"");
            // The source names the file as it is spelt on disk. The name is shown as text: a
            // file name is anybody's to choose, while the caption after it is the author's
            // markup and stays as typed.
            WRITELN(OFL, util::url_escape(dirlist::listed_spelling(*run.listing, FOTON, near)),
                    "\"><BR>", util::html_text(FOTON),
                    std::string_view(LINE).substr(static_cast<std::size_t>(FOTON.LENGTH())));
            break;
        case LineKind::continuation:
            WRITELN(OFL, LINE);
            break;
        case LineKind::blank:
            WRITELN(OFL, "<BR><BR></LI>");
            ++NFOTO;
            break;
        case LineKind::skipped:
            break;
        }
    }
    WRITELN(OFL, "</UL>");
}

void closing_page(Run &run, Pass &pass) {
    host::TEXTFILE &OFL = run.OFL;
    run.OFN = page_name(run, pass.FCOUNT);
    pass.HSTRING = "last file";
    guard_page(run);
    htmlpage::HTMTOP(OFL, run.OFN, pass.HSTRING, run.utf8_pages);
    WRITELN(OFL, "<H3>This photo collection displayed using</H3>");
    WRITELN(OFL, "<center><H2>SNAPLEAF</H2></center>");
    WRITELN(OFL, "<H3>", build::closing_credit, "</H3>");
    WRITELN(OFL, "<H3><A HREF=\"", build::web_address, "\">", build::web_link_text, "</A></H3>");
    WRITELN(OFL, "</BODY>");
    WRITELN(OFL, "</HTML>");
    host::FLUSH(OFL);
    host::CLOSE(OFL);
}

} // namespace

long long ALBUMPASS(Run &run) {
    host::TEXTFILE &IFL = run.IFL;
    host::TEXTFILE &OFL = run.OFL;
    host::STRING &OFN = run.OFN;
    Pass pass;
    host::STRING &HSTRING = pass.HSTRING;
    host::STRING &HSAVE = pass.HSAVE;
    long long &FCOUNT = pass.FCOUNT;
    bool &FILEDONE = pass.FILEDONE;
    host::RESET(IFL);
    CaptionReader reader(IFL);
    host::STRING ALINE; // the title line
    reader.read_title(ALINE);
    HSAVE = ALINE;
    while (!FILEDONE) {
        OFN = page_name(run, FCOUNT);
        HSTRING = FCOUNT == 1 ? HSAVE : HSAVE + "  part " + std::string_view(page_number(FCOUNT));
        guard_page(run);
        htmlpage::HTMTOP(OFL, OFN, HSTRING, run.utf8_pages);
        page_body(run, reader);
        host::WRITE(host::printable(OFN), ' ');
        if (FCOUNT % 6 == 0) WRITELN();
        OFN = page_name(run, FCOUNT + 1);
        htmlpage::HTMEND(OFL, host::STRING(util::url_escape(OFN)));
        ++FCOUNT;
        if (reader.at_end()) FILEDONE = true;
    }
    closing_page(run, pass);
    return FCOUNT;
}

} // namespace album
