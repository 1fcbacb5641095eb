// One run of the album builder: what its stages hand each other, from the start-up's names
// and files to the pages under way.
#pragma once

#include "dirlist/listing.h"
#include "host/base/shortstr.h"
#include "host/base/table.h"
#include "host/base/zeroed.h"
#include "host/services/textfile.h"

#include <cstdint>
#include <string>

namespace album {

using dirlist::MAXFN;             ///< the caption name table has the lister's capacity
inline constexpr int FOTOPG = 10; ///< closed items on one album page

/// What a run's stages hand each other, and its files, each under its design name (what one
/// stage alone needs is that stage's own); a fresh one is the state
/// before the start-up. Its name tables live in cleared storage, so that making one costs
/// no writing of their zeros. The stages in order: STARTUP sets the names and opens the
/// files, INVENTORY fills listing, CAPTIONNAMES FFNAMS, RECONCILE MCOUNT, ALBUMPASS writes
/// the pages, ENDRUN closes the files.
struct Run {
    // Set at start-up.
    std::string IFN;         ///< caption file name: the root name and ".txt", whole
    host::TEXTFILE IFL;      ///< the caption file, bound to IFN
    host::STR12 FNROOT;      ///< page-name base: the root's last component, <= 12 bytes
    std::string MFN;         ///< report file name, always "missing.txt", whole
    host::TEXTFILE MFL;      ///< the report file, open for writing from start-up to the end
    std::int16_t MCOUNT = 0; ///< unmatched names in both directions, 0..2000

    // The inventory.
    host::Zeroed<dirlist::Listing> listing; ///< the folder's images, sorted after the inventory

    // The caption name pass.
    host::Zeroed<host::Table<host::STRING, MAXFN>>
        FFNAMS;                ///< caption image names, upper-cased, 1..NFFILS
    std::int16_t NFFILS = 0;   ///< entries of FFNAMS in use, 0..MAXFN
    long long extra_names = 0; ///< name lines beyond MAXFN that found no room in FFNAMS, >= 0
    bool utf8_pages =
        false; ///< pages say UTF-8: IFN or caption lines hold a byte above 127, all UTF-8

    // The album pass.
    host::STRING OFN;   ///< name of the page being written, empty before the first
    host::TEXTFILE OFL; ///< the page being written; one page is open at a time
};

} // namespace album
