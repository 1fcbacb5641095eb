#include "album/inventory.h"

#include "album/imagekinds.h"
#include "buildsettings.h"

#include "dirlist/dirget.h"
#include "dirlist/quietlist.h"
#include "dirlist/sortfile.h"
#include "host/base/doscodes.h"
#include "host/posix/fexpand.h"
#include "host/statements/statements.h"

#include <array>
#include <string>
#include <string_view>

namespace album {

namespace {

constexpr auto &kinds = build::image_kinds;

// What the inventory alone keeps: the mask and the full pattern of each listing.
struct Inventory {
    std::uint16_t FWORD = host::ANYFILE;         // attribute mask of every listing: 63
    std::array<std::string, kinds.size()> masks; // the kinds' full patterns, in order
    std::string DMASK;                           // full pattern of the listing under way
};

// Empties the lister's set, sets WPATH, and gives the inventory's mask and the full patterns
// of the kinds. They are announced first, so that the folder is read once for all of them.
Inventory begin_listing(Run &run) {
    dirlist::Listing &listing = *run.listing;
    listing.NUMFILS = 0;
    listing.VNAME = host::STR12();
    listing.WPATH = ".\\";
    Inventory inventory;
    for (std::size_t k = 0; k < kinds.size(); ++k)
        inventory.masks[k] = host::FEXPAND(listing.WPATH + kind_pattern(kinds[k].ending));
    host::plan_listing(inventory.masks, inventory.FWORD, MAXFN - listing.NUMFILS);
    return inventory;
}

} // namespace

void INVENTORY(Run &run) {
    using host::WRITELN;
    dirlist::Listing &listing = *run.listing;
    Inventory inventory = begin_listing(run);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        inventory.DMASK = inventory.masks[k];
        const int before = listing.NUMFILS;
        dirlist::DIRGET(listing, inventory.DMASK, inventory.FWORD);
        WRITELN(listing.NUMFILS - before, kinds[k].count_text);
    }
    std::int16_t &LASTDERR = listing.LASTDERR;
    if (listing.NUMFILS > 0 && LASTDERR == host::dos::no_more_files) LASTDERR = host::dos::found;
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
    dirlist::SORTFILE(listing);
}

int list_images(Run &run) {
    dirlist::Listing &listing = *run.listing;
    Inventory inventory = begin_listing(run);
    for (const std::string &mask : inventory.masks) {
        inventory.DMASK = mask;
        const int end = dirlist::list_quietly(listing, inventory.DMASK, inventory.FWORD);
        if (listing.NUMFILS >= MAXFN) return MAXFN;
        if (end != host::dos::no_more_files) return end;
    }
    dirlist::SORTFILE(listing);
    return 0;
}

} // namespace album
