#include "album/reconcile.h"

#include "album/captiontable.h"
#include "album/namematch.h"
#include "album/runstate.h"
#include "dirlist/tables.h"
#include "host/base/printable.h"
#include "host/base/table.h"
#include "host/statements/statements.h"

namespace album {

host::STRING TSTR;

namespace {

using host::WRITELN;

// Writes each name of names[1..count] whose flag is not set to the report; the count.
template <typename Names, typename Marks>
int unmatched(const Names &names, int count, const Marks &matched) {
    int kk = 0;
    for (int i = 1; i <= count; ++i) {
        TSTR = names[i];
        if (!matched[i]) {
            // A line feed or an escape in a name would split the report's line or become a
            // command of the terminal it is shown on.
            WRITELN(MFL, host::printable(TSTR), " Not found");
            ++kk;
        }
    }
    return kk;
}

void total(int kk) {
    WRITELN("   Total of ", kk, " files not found");
    WRITELN(MFL, "   Total of ", kk, " files not found");
    WRITELN(MFL);
}

} // namespace

void RECONCILE() {
    using dirlist::FNAMS;
    using dirlist::NUMFILS;
    host::Table<bool, dirlist::MAXFN> listed; // FNAMS entries that some caption names
    host::Table<bool, MAXFN> present;         // FFNAMS entries that name a listed image
    match_names(listed, present);
    WRITELN(NUMFILS, " Image files in directory");
    WRITELN(MFL, "Image files in directory but not in caption file:");
    const int lost = unmatched(FNAMS, NUMFILS, listed);
    total(lost);
    WRITELN(MFL, "File names in caption file but not in directory:");
    WRITELN(NFFILS, " File names in caption file");
    MCOUNT = static_cast<std::int16_t>(lost);
    const int missing = unmatched(FFNAMS, NFFILS, present);
    total(missing);
    WRITELN();
    MCOUNT = static_cast<std::int16_t>(MCOUNT + missing);
    WRITELN("Total of ", MCOUNT, " unreconciled filenames");
    if (MCOUNT > 0) {
        // The user may read the report while the program waits.
        host::FLUSH(MFL);
        const host::KeyReading keys;
        host::WRITE("Hit [Enter] to continue");
        host::READLN();
    }
}

} // namespace album
