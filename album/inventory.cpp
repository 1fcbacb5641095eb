#include "album/inventory.h"

#include "album/globals.h"
#include "dirlist/dirget.h"
#include "dirlist/globals.h"
#include "dirlist/sortfile.h"
#include "host/fexpand.h"
#include "host/statements.h"

#include <array>
#include <string>
#include <string_view>

namespace album {

namespace {

struct ImageKind {
    std::string_view pattern; // wildcard name of the kind
    std::string_view text;    // written after the kind's count
};

constexpr std::array<ImageKind, 3> kinds{{
    {"*.jpg", " JPG files"},
    {"*.gif", " GIF files"},
    {"*.bmp", " BMP files"},
}};

} // namespace

void INVENTORY() {
    using host::WRITELN;
    using namespace dirlist;
    NUMFILS = 0;
    VNAME = host::STR12();
    LONGNAMS = 0;
    FWORD = host::ANYFILE;
    WPATH = ".\\";
    // The three patterns announced first, so that the folder is read once for all of them.
    std::array<std::string, kinds.size()> masks;
    for (std::size_t k = 0; k < kinds.size(); ++k)
        masks[k] = host::FEXPAND(WPATH + kinds[k].pattern);
    host::plan_listing(masks, FWORD, MAXFN - NUMFILS);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        DMASK = masks[k];
        const int before = NUMFILS;
        DIRGET(DMASK, FWORD);
        WRITELN(NUMFILS - before, kinds[k].text);
    }
    if (NUMFILS > 0 && LASTDERR == 18) LASTDERR = 0;
    switch (LASTDERR) {
    case 0:
        break;
    case 3:
        WRITELN("Directory not found");
        break;
    case 18:
        WRITELN("No files found -- Try again");
        break;
    default:
        WRITELN("Unrecognized DOS Error #", LASTDERR);
        WRITELN("Hit [Enter] to continue");
        host::READLN();
        break;
    }
    SORTFILE();
}

} // namespace album
