#include "album/namematch.h"

#include "dirlist/sortfile.h"

namespace album {

void match_names(const Run &run, host::Table<bool, MAXFN> &listed,
                 host::Table<bool, MAXFN> &present) {
    const dirlist::Listing &listing = *run.listing;
    const auto &FNAMS = listing.FNAMS;
    const int NUMFILS = listing.NUMFILS;
    const auto &FFNAMS = *run.FFNAMS;
    for (int j = 1; j <= NUMFILS; ++j)
        listed[j] = false;
    // Each caption name is sought in the sorted directory names; a name found marks the
    // whole run of equal directory names once.
    int near = 0; // the entry of the caption name before that was found
    for (int i = 1; i <= run.NFFILS; ++i) {
        const int first = dirlist::find_name(listing, FFNAMS[i], near);
        present[i] = first != 0;
        if (first != 0) near = first;
        if (first == 0 || listed[first]) continue;
        for (int j = first; j <= NUMFILS && FNAMS[j] == FFNAMS[i]; ++j)
            listed[j] = true;
    }
}

} // namespace album
