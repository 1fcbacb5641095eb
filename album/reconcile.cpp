#include "album/reconcile.h"

#include "album/globals.h"
#include "dirlist/globals.h"
#include "host/console.h"
#include "host/ioresult.h"

namespace album {

namespace {

using host::IOCHECK;
using host::WRITELN;

template <typename TABLE> bool FOUNDIN(const host::STR12 &name, const TABLE &table, int count) {
    for (int j = 1; j <= count; ++j)
        if (table[j] == name) return true;
    return false;
}

// Writes each name of from[1..nfrom] that is not in in[1..nin] to the report; the count.
template <typename FROM, typename IN>
int UNMATCHED(const FROM &from, int nfrom, const IN &in, int nin) {
    int kk = 0;
    for (int i = 1; i <= nfrom; ++i) {
        TSTR = from[i];
        if (!FOUNDIN(from[i], in, nin)) {
            WRITELN(MFL, TSTR, " Not found");
            IOCHECK();
            ++kk;
        }
    }
    return kk;
}

void TOTAL(int kk) {
    WRITELN("   Total of ", kk, " files not found");
    IOCHECK();
    WRITELN(MFL, "   Total of ", kk, " files not found");
    IOCHECK();
    WRITELN(MFL);
    IOCHECK();
}

} // namespace

void RECONCILE() {
    using dirlist::FNAMS;
    using dirlist::NUMFILS;
    WRITELN(NUMFILS, " Image files in directory");
    IOCHECK();
    WRITELN(MFL, "Image files in directory but not in caption file:");
    IOCHECK();
    const int lost = UNMATCHED(FNAMS, NUMFILS, FFNAMS, NFFILS);
    TOTAL(lost);
    WRITELN(MFL, "File names in caption file but not in directory:");
    IOCHECK();
    WRITELN(NFFILS, " File names in caption file");
    IOCHECK();
    MCOUNT = static_cast<std::int16_t>(lost);
    const int missing = UNMATCHED(FFNAMS, NFFILS, FNAMS, NUMFILS);
    TOTAL(missing);
    WRITELN();
    IOCHECK();
    MCOUNT = static_cast<std::int16_t>(MCOUNT + missing);
    WRITELN("Total of ", MCOUNT, " unreconciled filenames");
    IOCHECK();
    if (MCOUNT > 0) {
        // The user may read the report while the program waits.
        host::FLUSH(MFL);
        IOCHECK();
        host::WRITE("Hit [Enter] to continue");
        IOCHECK();
        host::READLN();
        IOCHECK();
    }
}

} // namespace album
