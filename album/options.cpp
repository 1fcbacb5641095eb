#include "album/options.h"

#include "buildsettings.h"
#include "host/program.h"
#include "host/standardout.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace album {

namespace {

// Lines end in LF alone here: the text is meant for a shell, a pager or a file.
constexpr std::string_view help_text =
    "Usage: snapleaf [ROOT]\n"
    "Checks the caption file ROOT.txt against the *.jpg, *.gif and *.bmp files in the\n"
    "current folder, reports every name without a partner in missing.txt, and writes the\n"
    "album: ROOT.htm, ROOT2.htm, ... (ten pictures a page) and a closing page.\n"
    "Without ROOT it shows its usage and asks for the root name.\n"
    "\n"
    "ROOT.txt holds the album title on its first line, then one entry per picture: the\n"
    "image's file name and its caption, any further caption lines, and a blank line.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "The manual: man snapleaf\n";

} // namespace

bool answer_option() {
    if (host::PARAMCOUNT() == 0) return false;
    const std::string first = host::PARAMSTR(1);
    std::string text;
    if (first == "--help" || first == "-h")
        text = help_text;
    else if (first == "--version")
        text = "snapleaf " + std::string(build::version) + "\n";
    else
        return false;
    if (!host::write_stdout(text))
        host::end_program(101,
                          "snapleaf: standard output: " + std::string(std::strerror(errno)) + "\n");
    return true;
}

} // namespace album
