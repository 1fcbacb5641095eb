/*
 * Turns the command line into an Options value and then carries out whatever is not a plain run.
 * parse_options looks at no more than the first three arguments and settles missing ones on the
 * spot with a complaint and status 2, so answer_option can use the root and the web folder without
 * testing them again. answer_option tells its caller through its result whether the album run is
 * still to be done. Requested text goes to standard output, complaints to standard error.
 */
#include "album/options.h"

#include "album/imagekinds.h"

#include "album/captioncheck.h"
#include "album/captioninit.h"
#include "album/optionstops.h"

#include "buildsettings.h"
#include "host/base/halt.h"
#include "host/posix/companion.h"
#include "host/statements/program.h"
#include "util/blanks.h"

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

// The root after --init or --check, stripped of blanks as a run strips it; without one the
// program ends with status 2.
std::string option_root(std::string_view option) {
    std::string root = host::PARAMSTR(2);
    // Stripping comes before the test for emptiness, so a root made of blanks alone counts as
    // missing.
    util::DEBLANK(root);
    if (!root.empty()) return root;
    complain(option, "needs a root name: snapleaf " + std::string(option) + " ROOT");
    host::HALT(2);
}

// --web DIR ROOT: the web album is made by a program of its own, so that no other run loads
// its image library.
[[noreturn]] void start_web_album(const Options &options) {
    // On success the other program takes this one's place and nothing below runs; the complaint is
    // reached only when the start has failed.
    host::exec_companion("snapleaf-web", {options.web_folder, options.root});
    complain("--web", "snapleaf-web is not installed");
    host::HALT(2);
}

} // namespace

// Needs at least one argument to leave the default mode: with none, the result is a run without a
// root, and root_given stays false so that the root is asked for. Arguments beyond those a mode
// uses are passed over.
Options parse_options() {
    Options options;
    if (host::PARAMCOUNT() == 0) return options;
    const std::string first = host::PARAMSTR(1);
    using Mode = Options::Mode;
    // Whole strings are compared, so "--checks" or "-H" falls through to the last branch and
    // becomes the root of a run.
    if (first == "--help" || first == "-h") {
        options.mode = Mode::help;
    } else if (first == "--version") {
        options.mode = Mode::version;
    } else if (first == "--init" || first == "--check") {
        options.mode = first == "--init" ? Mode::init : Mode::check;
        options.root = option_root(first);
    } else if (first == "--web") {
        // Both values are tested before either is stored. For "--web web trip" the folder becomes
        // "web" and the root "trip"; with "--web trip" the third argument is empty and the program
        // ends here.
        if (host::PARAMSTR(2).empty() || host::PARAMSTR(3).empty()) {
            complain("--web", "needs a folder and a root name: snapleaf --web DIR ROOT");
            host::HALT(2);
        }
        options.mode = Mode::web;
        options.web_folder = host::PARAMSTR(2);
        options.root = host::PARAMSTR(3);
    } else {
        options.root_given = true;
        options.root = first;
    }
    return options;
}

bool answer_option(const Options &options, Run &run) {
    using Mode = Options::Mode;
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
        // This case and the two after it have no break because their calls end the program or
        // replace it; if one of them came to return, control would run on into the next mode.
        init_captions(run, options.root);
    case Mode::check:
        check_captions(run, options.root);
    case Mode::web:
        start_web_album(options);
    }
    return true;
}

} // namespace album
