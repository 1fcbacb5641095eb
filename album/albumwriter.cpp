/*
 * Turns the caption file into a chain of linked HTML pages and a closing page, and ends the run by
 * dropping the MFL file when MCOUNT is zero. The routines share their state through globals: OFN
 * must be set before a page is guarded and opened, and IFL keeps its place from one page to the
 * next.
 */
#include "album/albumwriter.h"

#include "album/captionline.h"
#include "album/globals.h"
#include "album/settings.h"
#include "dirlist/sortfile.h"
#include "host/console.h"
#include "host/ioresult.h"
#include "host/pathinfo.h"
#include "host/program.h"
#include "htmlpage/frame.h"
#include "util/blanks.h"
#include "util/closefl.h"
#include "util/urlescape.h"

namespace album {

namespace {

using host::IOCHECK;
using host::WRITELN;

// Creating a page replaces its file: one that is the caption file (through a link or a
// second name) would lose the captions to HTML, and a pipe or socket would hold the open.
void guard_page() {
    const bool captions = host::is_open_as(IFL, OFN);
    if (!captions && !host::is_pipe_or_socket(OFN)) return;
    host::end_line(); // the progress line may still be open
    IOCHECK();
    WRITELN(host::BELL, "ERROR -- ", OFN,
            captions ? " is the caption file -- page not written"
                     : " is a pipe or socket, not a file");
    IOCHECK();
    host::HALT(0);
}

// Leaves the stripped number in TSTR as well, which ALBUMPASS uses for the heading. With FNROOT
// "trip", 2 gives "trip2.htm".
host::STRING PAGENAME(long long n) {
    TSTR = host::INTSTR(n);
    util::DEBLANK(TSTR);
    return FNROOT + std::string_view(TSTR) + ".htm";
}

void PAGEBODY() {
    WRITELN(OFL, "<UL>");
    IOCHECK();
    // LL carries the reading state between lines: CLASSIFY uses it and NEXTLL renews it after the
    // switch. Each page starts it afresh.
    LL = -1;
    NFOTO = 0;
    for (;;) {
        const bool atend = host::ISEOF(IFL);
        IOCHECK();
        // Tested before the read, so a full page leaves the next line for the page after it.
        if (atend || NFOTO >= FOTOPG) break;
        host::READLN(IFL, LINE);
        IOCHECK();
        util::DEBLANK(LINE);
        const LINEKIND kind = CLASSIFY(LL, LINE);
        switch (kind) {
        case LINEKIND::NAME:
            FOTON = IMAGENAME(LINE);
            WRITELN(OFL, "<LI><IMG Height=380 align=top SRC=\"");
            IOCHECK();
            // The source names the file as it is spelt on disk; the caption stays as typed.
            WRITELN(OFL, util::urlescape(dirlist::listedspelling(FOTON)), "\"><BR>", LINE);
            IOCHECK();
            break;
        case LINEKIND::CONTINUATION:
            WRITELN(OFL, LINE);
            IOCHECK();
            break;
        case LINEKIND::BLANK:
            WRITELN(OFL, "<BR><BR></LI>");
            IOCHECK();
            // Blank lines are counted, not names, so a last entry without one is written but not
            // counted.
            ++NFOTO;
            break;
        case LINEKIND::SKIPPED:
            break;
        }
        LL = NEXTLL(LL, kind, LINE);
    }
    WRITELN(OFL, "</UL>");
    IOCHECK();
}

// FCOUNT is already one past the last album page, so this is the file that page links to:
// trip3.htm after two pages.
void CLOSINGPAGE() {
    OFN = PAGENAME(FCOUNT);
    HSTRING = "last file";
    guard_page();
    htmlpage::HTMTOP(OFL, OFN, HSTRING);
    WRITELN(OFL, "<H3>This photo collection displayed using</H3>");
    IOCHECK();
    WRITELN(OFL, "<center><H2>SNAPLEAF</H2></center>");
    IOCHECK();
    WRITELN(OFL, "<H3>", CLOSINGCREDIT, "</H3>");
    IOCHECK();
    WRITELN(OFL, "<H3><A HREF=\"", WEBADDRESS, "\">", WEBLINKTEXT, "</A></H3>");
    IOCHECK();
    WRITELN(OFL, "</BODY>");
    IOCHECK();
    WRITELN(OFL, "</HTML>");
    IOCHECK();
    host::FLUSH(OFL);
    IOCHECK();
    host::CLOSE(OFL);
    IOCHECK();
}

} // namespace

void ALBUMPASS() {
    host::RESET(IFL);
    IOCHECK();
    FILEDONE = false;
    FCOUNT = 1;
    host::READLN(IFL, ALINE);
    IOCHECK();
    // HSTRING is overwritten for each page, so the bare title is kept here for the "part"
    // headings.
    HSAVE = ALINE;
    while (!FILEDONE) {
        if (FCOUNT == 1) {
            HSTRING = HSAVE;
            OFN = FNROOT + ".htm";
        } else {
            // Must come before the heading is built, since it sets TSTR.
            OFN = PAGENAME(FCOUNT);
            HSTRING = HSAVE + "  part " + std::string_view(TSTR);
        }
        guard_page();
        htmlpage::HTMTOP(OFL, OFN, HSTRING);
        PAGEBODY();
        host::WRITE(OFN, ' ');
        IOCHECK();
        if (FCOUNT % 6 == 0) {
            WRITELN();
            IOCHECK();
        }
        // OFN now becomes the link's target. The current name has been shown by then, and OFL
        // stays open on the current page.
        OFN = PAGENAME(FCOUNT + 1);
        htmlpage::HTMEND(OFL, host::STRING(util::urlescape(OFN)));
        ++FCOUNT;
        // Asked after the page is written, so a file with just a title still gives one page.
        const bool atend = host::ISEOF(IFL);
        IOCHECK();
        if (atend) FILEDONE = true;
    }
    CLOSINGPAGE();
}

// CLOSEFL runs before the erase, and MFL is kept whenever MCOUNT is not zero.
void ENDRUN() {
    util::CLOSEFL();
    if (MCOUNT == 0) {
        host::ERASE(MFL);
        IOCHECK();
    }
    IOCHECK();
}

} // namespace album
