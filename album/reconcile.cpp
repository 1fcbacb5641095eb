#include "album/reconcile.h"

#include "album/namematch.h"
#include "host/base/printable.h"
#include "host/base/table.h"
#include "host/statements/statements.h"

namespace album {

namespace {

using host::WRITELN;

// Writes each name of names[1..count] whose flag is not set to the report; the count.
template <typename Names, typename Marks>
int unmatched(Run &run, const Names &names, int count, const Marks &matched) {
    int not_found = 0;
    for (int i = 1; i <= count; ++i) {
        const host::STRING TSTR = names[i]; // the name being sought
        if (!matched[i]) {
            // A line feed or an escape in a name would split the report's line or become a
            // command of the terminal it is shown on.
            WRITELN(run.MFL, host::printable(TSTR), " Not found");
            ++not_found;
        }
    }
    return not_found;
}

void total(Run &run, int not_found) {
    WRITELN("   Total of ", not_found, " files not found");
    WRITELN(run.MFL, "   Total of ", not_found, " files not found");
    WRITELN(run.MFL);
}

} // namespace

void RECONCILE(Run &run) {
    const auto &FNAMS = run.listing->FNAMS;
    const std::int16_t NUMFILS = run.listing->NUMFILS;
    host::TEXTFILE &MFL = run.MFL;
    std::int16_t &MCOUNT = run.MCOUNT;
    host::Table<bool, dirlist::MAXFN> listed; // FNAMS entries that some caption names
    host::Table<bool, MAXFN> present;         // FFNAMS entries that name a listed image
    match_names(run, listed, present);
    WRITELN(NUMFILS, " Image files in directory");
    WRITELN(MFL, "Image files in directory but not in caption file:");
    const int lost = unmatched(run, FNAMS, NUMFILS, listed);
    total(run, lost);
    WRITELN(MFL, "File names in caption file but not in directory:");
    WRITELN(run.NFFILS, " File names in caption file");
    MCOUNT = static_cast<std::int16_t>(lost);
    const int missing = unmatched(run, *run.FFNAMS, run.NFFILS, present);
    total(run, missing);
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
