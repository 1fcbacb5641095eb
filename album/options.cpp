#include "album/options.h"

#include "album/imagekinds.h"

#include "album/captioncheck.h"
#include "album/captioninit.h"
#include "album/optionstops.h"

#include "buildsettings.h"
#include "host/base/halt.h"
#include "host/base/ioresult.h"
#include "host/posix/companion.h"
#include "host/posix/standardstreams.h"
#include "host/statements/program.h"
#include "util/blanks.h"

#include <array>
#include <string>
#include <string_view>

namespace album {

namespace {

// Lines end in LF alone here: the text is meant for a shell, a pager or a file.
constexpr std::string_view help_usage = "Usage: snapleaf [ROOT]\n"
                                        "   or: snapleaf --init ROOT\n"
                                        "   or: snapleaf --check ROOT\n"
                                        "   or: snapleaf --web DIR ROOT\n"
                                        "Checks the caption file ROOT.txt against the ";
// The text resumes in mid-sentence: answer_option puts the list of image kinds between the two
// halves, so the blank that ends help_usage and the one that starts this half must both stay.
constexpr std::string_view help_rest =
    " files in the\n"
    "current folder, reports every name without a partner in missing.txt, and writes the\n"
    "album: ROOT.htm, ROOT2.htm, ... (ten pictures a page) and a closing page.\n"
    "Without ROOT it shows its usage and asks for the root name.\n"
    "\n"
    "ROOT.txt holds the album title on its first line, then one entry per picture: the\n"
    "image's file name and its caption, any further caption lines, and a blank line.\n"
    "\n"
    "  -h, --help        print this help and exit\n"
    "      --version     print the version and exit\n"
    "      --init ROOT   write a first ROOT.txt naming every picture of the folder,\n"
    "                    for you to add the captions; an existing ROOT.txt is left\n"
    "                    alone (exit status 1)\n"
    "      --check ROOT  check ROOT.txt against the folder as a run does, writing\n"
    "                    nothing: each mismatch with its line and the nearest name,\n"
    "                    then the counts; exit status 0 when all match, 1 when not,\n"
    "                    2 when the file cannot be read or the folder listed\n"
    "      --web DIR ROOT  the album for visitors, in the folder DIR: checks ROOT.txt\n"
    "                    as --check does, then writes a web-sized copy of each\n"
    "                    captioned picture (upright, without the camera's data),\n"
    "                    thumbnails, and pages for phones and desktops with a\n"
    "                    contents page; a rerun remakes only what changed\n"
    "\n"
    "For example: snapleaf --init trip, then add the captions to trip.txt, and\n"
    "             snapleaf --check trip && snapleaf --web web trip\n"
    "             (or snapleaf trip for the plain pages beside the pictures)\n"
    "\n"
    "The manual: man snapleaf\n";

// What an option takes after it, and how its usage says so.
struct OptionRow {
    std::string_view name;  // the option, as the first argument
    Options::Mode mode;     // what it asks for
    int arguments;          // the arguments after it: none, a root, or a folder and a root
    std::string_view takes; // what a complaint says it takes
    std::string_view usage; // the command line it takes
};

using Mode = Options::Mode;

constexpr std::array<OptionRow, 6> option_table{{
    {"--help", Mode::help, 0, "takes no argument", "snapleaf --help"},
    {"-h", Mode::help, 0, "takes no argument", "snapleaf -h"},
    {"--version", Mode::version, 0, "takes no argument", "snapleaf --version"},
    {"--init", Mode::init, 1, "takes one root", "snapleaf --init ROOT"},
    {"--check", Mode::check, 1, "takes one root", "snapleaf --check ROOT"},
    {"--web", Mode::web, 2, "takes a folder and a root", "snapleaf --web DIR ROOT"},
}};

const OptionRow *option_row(std::string_view name) {
    for (const OptionRow &row : option_table)
        if (row.name == name) return &row;
    return nullptr;
}

// The root as every caller takes it: without the blanks around it.
std::string root_name(std::string root) {
    util::DEBLANK(root);
    return root;
}

// Reads row's arguments, which start at argument first; any other count, or an argument
// that is empty (a root of blanks alone too), ends the program with status 2.
Options read_option(const OptionRow &row, int first) {
    Options options;
    options.mode = row.mode;
    bool complete = host::PARAMCOUNT() - first + 1 == row.arguments;
    if (row.arguments == 2) {
        options.web_folder = host::PARAMSTR(first);
        complete = complete && !options.web_folder.empty();
    }
    if (row.arguments >= 1) {
        options.root = root_name(host::PARAMSTR(first + row.arguments - 1));
        complete = complete && !options.root.empty();
    }
    if (complete) return options;
    host::write_stderr(host::error_line(std::string(row.name) + " " + std::string(row.takes) +
                                        ": " + std::string(row.usage)));
    host::HALT(2);
}

// --web DIR ROOT: the web album is made by a program of its own, so that no other run loads
// its image library. Returns only when it is not installed, with the exit status to end
// with.
int start_web_album(const Options &options) {
    host::exec_companion("snapleaf-web", {options.web_folder, options.root});
    complain("--web", "snapleaf-web is not installed");
    return 2;
}

} // namespace

Options parse_options() {
    if (host::PARAMCOUNT() == 0) return {};
    const std::string first = host::PARAMSTR(1);
    if (const OptionRow *row = option_row(first)) return read_option(*row, 2);
    // The design's command line: the first argument is the root, and any after it unread.
    Options options;
    options.root_given = true;
    options.root = root_name(first);
    return options;
}

Options parse_web_options() {
    return read_option(*option_row("--web"), 1);
}

bool answer_option(const Options &options, Run &run) {
    int status = 0;
    switch (options.mode) {
    case Mode::run:
        return false;
    case Mode::help:
        print_or_stop(std::string(help_usage) + kinds_named(true, "and") + std::string(help_rest));
        break;
    case Mode::version:
        print_or_stop("snapleaf " + std::string(build::version) + "\n");
        break;
    case Mode::init:
        status = init_captions(run, options.root);
        break;
    case Mode::check:
        status = check_captions(run, options.root);
        break;
    case Mode::web:
        status = start_web_album(options);
        break;
    }
    if (status != 0) host::HALT(status);
    return true;
}

} // namespace album
