/*
 * Lists the pictures of the current folder, one search per kind in build::image_kinds, into the
 * run's listing. INVENTORY and list_images both start with begin_listing, which empties the
 * listing and builds the search patterns, and both finish by sorting. INVENTORY reports on the
 * console as it goes, while list_images hands the outcome back as a code.
 */
#include "album/inventory.h"

#include "album/imagekinds.h"
#include "buildsettings.h"

#include "dirlist/dirget.h"
#include "dirlist/quietlist.h"
#include "dirlist/sortfile.h"
#include "host/base/doscodes.h"
#include "host/base/wildmatch.h"
#include "host/posix/fexpand.h"
#include "host/statements/statements.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace album {

namespace {

constexpr auto &kinds = build::image_kinds;

using Masks = std::array<std::string, kinds.size()>;

// Empties the lister's set, sets FWORD and WPATH, and gives the full patterns of the kinds.
// They are announced first, so that the folder is read once for all of them.
Masks begin_listing(Run &run) {
    dirlist::Listing &listing = *run.listing;
    listing.NUMFILS = 0;
    listing.VNAME = host::STR12();
    listing.LONGNAMS = 0;
    run.FWORD = host::ANYFILE;
    listing.WPATH = ".\\";
    Masks masks;
    for (std::size_t k = 0; k < kinds.size(); ++k)
        masks[k] = host::FEXPAND(listing.WPATH + kind_pattern(kinds[k].ending));
    // NUMFILS was set to 0 above, so the room announced is the whole MAXFN.
    host::plan_listing(masks, run.FWORD, MAXFN - listing.NUMFILS);
    return masks;
}

} // namespace

void INVENTORY(Run &run) {
    using host::WRITELN;
    dirlist::Listing &listing = *run.listing;
    const Masks masks = begin_listing(run);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        run.DMASK = masks[k];
        // NUMFILS runs on over the kinds, so a kind's count is a difference: with 3 JPG and no GIF
        // files, 2 BMP files give 5 - 3 = 2.
        const int before = listing.NUMFILS;
        dirlist::DIRGET(listing, run.DMASK, run.FWORD);
        WRITELN(listing.NUMFILS - before, kinds[k].count_text);
    }
    std::int16_t &LASTDERR = listing.LASTDERR;
    // LASTDERR tells of the last kind's search alone; names found for an earlier kind must not end
    // in "No files found".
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

bool listed_kind(std::string_view name) {
    return std::any_of(kinds.begin(), kinds.end(), [name](const build::ImageKind &k) {
        return host::wild_match(kind_pattern(k.ending), name);
    });
}

int list_images(Run &run) {
    dirlist::Listing &listing = *run.listing;
    for (const std::string &mask : begin_listing(run)) {
        run.DMASK = mask;
        const int end = dirlist::list_quietly(listing, run.DMASK, run.FWORD);
        // Tested before the code, so that a full table gives MAXFN whatever code the search ended
        // with. Both early returns leave the names unsorted.
        if (listing.NUMFILS >= MAXFN) return MAXFN;
        if (end != host::dos::no_more_files) return end;
    }
    dirlist::SORTFILE(listing);
    return 0;
}

} // namespace album
