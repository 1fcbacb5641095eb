#include "album/inventory.h"

#include "album/captiontable.h"
#include "dirlist/dirget.h"
#include "dirlist/quietlist.h"
#include "dirlist/sortfile.h"
#include "dirlist/tables.h"
#include "host/base/doscodes.h"
#include "host/base/wildmatch.h"
#include "host/posix/fexpand.h"
#include "host/statements/statements.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace album {

std::uint16_t FWORD = 0;
std::string DMASK;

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

using Masks = std::array<std::string, kinds.size()>;

// Empties the lister's set, sets FWORD and WPATH, and gives the full patterns of the kinds.
// They are announced first, so that the folder is read once for all of them.
Masks begin_listing() {
    using namespace dirlist;
    NUMFILS = 0;
    VNAME = host::STR12();
    LONGNAMS = 0;
    FWORD = host::ANYFILE;
    WPATH = ".\\";
    Masks masks;
    for (std::size_t k = 0; k < kinds.size(); ++k)
        masks[k] = host::FEXPAND(WPATH + kinds[k].pattern);
    host::plan_listing(masks, FWORD, MAXFN - NUMFILS);
    return masks;
}

} // namespace

void INVENTORY() {
    using host::WRITELN;
    using namespace dirlist;
    const Masks masks = begin_listing();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        DMASK = masks[k];
        const int before = NUMFILS;
        DIRGET(DMASK, FWORD);
        WRITELN(NUMFILS - before, kinds[k].text);
    }
    if (NUMFILS > 0 && LASTDERR == host::dos::no_more_files) LASTDERR = host::dos::found;
    switch (LASTDERR) {
    case host::dos::found:
        break;
    case host::dos::path_not_found:
        WRITELN("Directory not found");
        break;
    case host::dos::no_more_files:
        WRITELN("No files found -- Try again");
        break;
    default: {
        WRITELN("Unrecognized DOS Error #", LASTDERR);
        const host::KeyReading keys;
        WRITELN("Hit [Enter] to continue");
        host::READLN();
        break;
    }
    }
    SORTFILE();
}

bool listed_kind(std::string_view name) {
    return std::any_of(kinds.begin(), kinds.end(),
                       [name](const ImageKind &k) { return host::wild_match(k.pattern, name); });
}

int list_images() {
    using namespace dirlist;
    for (const std::string &mask : begin_listing()) {
        DMASK = mask;
        const int end = list_quietly(DMASK, FWORD);
        if (NUMFILS >= MAXFN) return MAXFN;
        if (end != host::dos::no_more_files) return end;
    }
    SORTFILE();
    return 0;
}

} // namespace album
