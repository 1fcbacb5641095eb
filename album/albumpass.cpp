#include "album/albumpass.h"

#include "album/captionline.h"
#include "album/captionread.h"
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

// Page n's number as its name and heading give it: in decimal, stripped.
host::STRING page_number(long long n) {
    host::STRING number = host::decimal(n);
    util::DEBLANK(number);
    return number;
}

// The name of the page whose number is given.
host::STRING page_name(const Run &run, const host::STRING &number) {
    return run.FNROOT + std::string_view(number) + ".htm";
}

// The items of one page, from the caption lines that follow, until FOTOPG items are
// closed or the file ends.
void page_body(Run &run, CaptionReader &reader) {
    host::TEXTFILE &OFL = run.OFL;
    std::int16_t &NFOTO = run.NFOTO;
    WRITELN(OFL, "<UL>");
    reader.start_page();
    NFOTO = 0;
    CaptionLine line;
    const host::STRING &LINE = line.text;
    host::STRING FOTON; // the image name of the name line, as written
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
            WRITELN(OFL, util::url_escape(dirlist::listed_spelling(*run.listing, FOTON)), "\"><BR>",
                    util::html_text(FOTON),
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

void closing_page(Run &run) {
    host::TEXTFILE &OFL = run.OFL;
    run.OFN = page_name(run, page_number(run.FCOUNT));
    run.HSTRING = "last file";
    guard_page(run);
    htmlpage::HTMTOP(OFL, run.OFN, run.HSTRING, run.utf8_pages);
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

void ALBUMPASS(Run &run) {
    host::TEXTFILE &IFL = run.IFL;
    host::TEXTFILE &OFL = run.OFL;
    host::STRING &OFN = run.OFN;
    host::STRING &HSTRING = run.HSTRING;
    host::STRING &HSAVE = run.HSAVE;
    long long &FCOUNT = run.FCOUNT;
    bool &FILEDONE = run.FILEDONE;
    host::RESET(IFL);
    FILEDONE = false;
    FCOUNT = 1;
    CaptionReader reader(IFL, CaptionReader::Failure::ends_program);
    host::STRING ALINE; // the title line
    reader.read_title(ALINE);
    HSAVE = ALINE;
    while (!FILEDONE) {
        if (FCOUNT == 1) {
            HSTRING = HSAVE;
            OFN = run.FNROOT + ".htm";
        } else {
            const host::STRING number = page_number(FCOUNT);
            OFN = page_name(run, number);
            HSTRING = HSAVE + "  part " + std::string_view(number);
        }
        guard_page(run);
        htmlpage::HTMTOP(OFL, OFN, HSTRING, run.utf8_pages);
        page_body(run, reader);
        host::WRITE(host::printable(OFN), ' ');
        if (FCOUNT % 6 == 0) WRITELN();
        OFN = page_name(run, page_number(FCOUNT + 1));
        htmlpage::HTMEND(OFL, host::STRING(util::url_escape(OFN)));
        ++FCOUNT;
        if (reader.at_end()) FILEDONE = true;
    }
    closing_page(run);
}

} // namespace album
