#include "dirlist/dirget.h"

#include "dirlist/globals.h"
#include "host/console.h"
#include "host/program.h"
#include "host/statements.h"
#include "util/nonobeep.h"

namespace dirlist {

namespace {

using host::WRITE;
using host::WRITELN;

constexpr std::uint8_t LONGNAME = host::READONLY | host::HIDDEN | host::SYSFILE | host::VOLUMEID;

void WAITENTER() {
    host::READLN();
}

void UNKNOWNCODE(int code) {
    WRITELN("DosError = ", code, " hit Enter to continue");
    WAITENTER();
}

[[noreturn]] void FULLTABLE() {
    host::GOTOXY(1, 23);
    host::CLREOL();
    WRITELN(host::BELL, "More than ", MAXFN, " files in directory");
    WRITELN("Please rearrange your disk storage and try again");
    WRITE("Hit [Enter] to quit");
    WAITENTER();
    host::HALT(0);
}

void CLASSIFY(const host::SEARCHREC &r, bool first) {
    const std::uint8_t a = r.ATTR;
    if ((a & host::VOLUMEID) == 0) {
        STUFFDIR(r);
    } else if ((a & LONGNAME) == LONGNAME && (a & host::DIRECTORY) == 0) {
        ++LONGNAMS;
    } else if (first || VNAME.LENGTH() == 0) {
        VNAME = r.NAME;
    } else {
        util::NONOBEEP();
        WRITELN("WARNING: >1 VolumeID. ", r.NAME, " found in path ", WPATH);
        WAITENTER();
    }
}

} // namespace

void DIRGET(std::string_view path, std::uint16_t attr) {
    host::SEARCHREC r;
    host::FINDFIRST(path, attr, r);
    LASTDERR = host::DOSERROR;
    switch (LASTDERR) {
    case 0:
        CLASSIFY(r, true);
        break;
    case 2:
    case 18:
        break;
    case 3:
        WRITELN("Directory not found");
        WRITE("Hit [cr] to end");
        WAITENTER();
        return;
    case 152:
        WRITELN("Drive not ready");
        WRITE("Hit [cr] to end");
        WAITENTER();
        host::HALT(0);
    default:
        UNKNOWNCODE(LASTDERR);
        return;
    }
    // A search that never reports its end would hold the run for ever.
    int badrun = 0;
    while (LASTDERR != 18 && NUMFILS < MAXFN) {
        host::FINDNEXT(r);
        LASTDERR = host::DOSERROR;
        if (LASTDERR == 0) {
            badrun = 0;
            CLASSIFY(r, false);
            continue;
        }
        if (LASTDERR == 18) break;
        if (LASTDERR != 3 && LASTDERR != 152) UNKNOWNCODE(LASTDERR);
        if (++badrun >= MAXBADCODES) LASTDERR = 18;
    }
    if (NUMFILS >= MAXFN) FULLTABLE();
}

} // namespace dirlist
