/*
 * Searches the current folder for pictures the listing leaves out and words one line about them;
 * unlisted_line works from the result of unlisted_pictures alone and does not search again.
 */
#include "album/unlisted.h"

#include "album/imagekinds.h"
#include "host/base/dirsource.h"
#include "host/base/doscodes.h"
#include "host/base/printable.h"
#include "host/base/shortstr.h"
#include "host/posix/fexpand.h"
#include "host/services/dirsearch.h"

#include <span>
#include <string_view>
#include <vector>

namespace album {

Unlisted unlisted_pictures() {
    const std::span<const KnownEnding> known = known_endings();
    // met[k] stands for known[k], so an ending shared by many files is joined only once.
    std::vector<bool> met(known.size());
    Unlisted found;
    host::SEARCHREC r;
    // Regular files only, hidden or not: the mask lacks the folder and special-file bits.
    host::FINDFIRST(host::FEXPAND(".\\*"), host::HIDDEN, r);
    // Both search calls leave their outcome in DOSERROR, so a failure ends the loop just as the
    // last entry does.
    for (; host::DOSERROR == host::dos::found; host::FINDNEXT(r)) {
        const std::string_view ending = unlisted_ending(r.NAME);
        if (ending.empty()) continue;
        ++found.count;
        found.names.push_back(r.NAME.str());
        for (std::size_t k = 0; k < known.size(); ++k)
            if (known[k].ending == ending) met[k] = true;
    }
    // Walking known instead of the names keeps the text independent of the folder's order.
    for (std::size_t k = 0; k < known.size(); ++k) {
        if (!met[k]) continue;
        if (!found.endings.empty()) found.endings += ", ";
        found.endings += known[k].ending;
    }
    return found;
}

std::string unlisted_line(const std::string &file, const Unlisted &found) {
    if (found.count == 0) return {};
    return host::printable(file) + ": " + host::decimal(found.count).str() +
           (found.count == 1 ? " picture" : " pictures") + " not listed: " + found.endings +
           "; only " + kinds_named(false, "and") + " files are\n";
}

} // namespace album
