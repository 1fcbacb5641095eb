#include "dirlist/quietlist.h"

#include "dirlist/dirget.h"
#include "dirlist/globals.h"
#include "host/services/dirsearch.h"

namespace dirlist {

int list_quietly(std::string_view path, std::uint16_t attr) {
    host::SEARCHREC r;
    host::FINDFIRST(path, attr, r);
    LASTDERR = host::DOSERROR;
    if (LASTDERR == 0)
        take_entry(r, true);
    else if (LASTDERR != 2 && LASTDERR != 18)
        return LASTDERR;
    while (LASTDERR != 18 && NUMFILS < MAXFN) {
        host::FINDNEXT(r);
        LASTDERR = host::DOSERROR;
        if (LASTDERR == 0)
            take_entry(r, false);
        else if (LASTDERR != 18)
            return LASTDERR;
    }
    return LASTDERR;
}

} // namespace dirlist
