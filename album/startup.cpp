#include "album/startup.h"

#include "buildsettings.h"
#include "host/base/halt.h"
#include "host/base/ioresult.h"
#include "host/base/pathparts.h"
#include "host/base/printable.h"
#include "host/base/utf8char.h"
#include "host/posix/pathinfo.h"
#include "host/services/console.h"
#include "host/statements/statements.h"
#include "util/blanks.h"
#include "util/filexist.h"
#include "util/quickyn.h"

namespace album {

namespace {

void usage() {
    using host::WRITELN;
    WRITELN("This program was written by ", build::author);
    WRITELN("     ", build::postal_address);
    WRITELN("       ", build::email);
    WRITELN();
    WRITELN("Usage:");
    WRITELN("     snapleaf myfile");
    WRITELN("creates HTML version of photo lists from file myfile.txt");
    WRITELN("  to the file myfile.htm");
    WRITELN("This version puts a maximum of 10 images in each HTML file");
    WRITELN("with a \"NEXT\" button on the HTML page.");
    WRITELN();
}

host::STRING ask_root() {
    const host::KeyReading keys;
    host::WRITE("Root for file name =");
    host::STRING typed;
    host::READLN(typed);
    return typed;
}

// True when the user keeps the old report: Enter, or N.
bool keep_report() {
    const host::KeyReading keys;
    host::WRITE("Missing.txt EXISTS -- Overwrite ([cr]=N) ");
    return util::QUICKYN('N');
}

// The base of the page names: the root's last component, since the pages are written here
// beside the images whatever folder the caption file lies in; a root that ends in "/"
// gives the empty base, as an empty root does. At most 12 bytes, whole characters.
host::STR12 page_base(std::string_view root) {
    return host::utf8_prefix(host::last_component(root), 12);
}

// Creating the report would truncate a caption file that is the report itself (by name, by
// a link or by a second name of the file), and reading one would take the report's own
// lines for captions.
void refuse_report_as_captions(const Run &run) {
    if (!host::same_file(run.IFN, run.MFN)) return;
    host::WRITELN(host::bell, "ERROR -- ", host::printable(run.IFN),
                  " is the report file -- choose another root name");
    host::HALT(0);
}

// Opening a pipe or socket waits for a partner that may never come, or fails.
void refuse_pipe(std::string_view name) {
    if (!host::is_pipe_or_socket(name)) return;
    host::WRITELN(host::bell, "ERROR -- ", host::printable(name),
                  " is a pipe or socket, not a file");
    host::HALT(0);
}

// An old report is guarded, unless it holds nothing to lose: the empty one that a stop at a
// missing caption file leaves would otherwise hold up the next run.
bool report_to_keep(const Run &run) {
    return util::FILEXIST(run.MFN) && !host::empty_file(run.MFN);
}

// The console keeps the design's words; standard error names what was looked for, or, for a
// root given with the ending the program adds itself, the command that was meant.
[[noreturn]] void stop_at_missing_captions(const Run &run, std::string_view root) {
    host::WRITE(host::bell, "ERROR -- file does not exist");
    if (root.ends_with(".txt") && root.size() > 4) {
        host::end_program(0, host::error_line("give the root without .txt: snapleaf " +
                                              host::printable(root.substr(0, root.size() - 4))));
    }
    host::end_program(
        0, host::error_line(host::printable(run.IFN) + ": " + host::why_absent(run.IFN)));
}

} // namespace

void STARTUP(Run &run, const Options &options) {
    using host::bell;
    using host::WRITE;
    using host::WRITELN;

    WRITELN("snapleaf -- ", build::banner_notice);
    std::string &IFN = run.IFN;
    std::string &MFN = run.MFN;
    if (!options.root_given) {
        usage();
        IFN = ask_root();
    } else {
        IFN = options.root;
    }
    util::DEBLANK(IFN);
    run.FNROOT = page_base(IFN);
    const std::string root = IFN;
    IFN += ".txt";
    MFN = "missing.txt";

    refuse_report_as_captions(run);
    // Before the question, so that neither file nor an old report is touched: another user's
    // link is never followed, and a pipe or socket is no file.
    host::refuse_by_rules(MFN, true);
    host::refuse_by_rules(IFN, false);
    refuse_pipe(MFN);
    refuse_pipe(IFN);

    if (report_to_keep(run) && keep_report()) {
        WRITELN(bell, "Stopping -- do not want to overwrite file");
        host::HALT(0);
    }

    host::ASSIGN(run.MFL, MFN);
    host::REWRITE(run.MFL);
    // The new report replaces the old one whole and is there from now on, empty: what the run
    // finds stays in it even when the run fails.
    host::FLUSH(run.MFL);
    // Again: a link to a report that did not exist resolves only now; nothing is lost yet.
    refuse_report_as_captions(run);
    run.MCOUNT = 0;

    if (!util::FILEXIST(IFN)) stop_at_missing_captions(run, root);
    host::ASSIGN(run.IFL, IFN);
    host::RESET(run.IFL);
    WRITELN("File : ", host::printable(IFN), " OPEN FOR INPUT");
}

} // namespace album
