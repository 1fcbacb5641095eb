#include "dirlist/quietlist.h"

#include "dirlist/dirget.h"
#include "dirlist/tables.h"
#include "host/base/doscodes.h"
#include "host/services/dirsearch.h"

namespace dirlist {

int list_quietly(std::string_view path, std::uint16_t attr) {
    host::SEARCHREC r;
    host::FINDFIRST(path, attr, r);
    LASTDERR = host::DOSERROR;
    if (LASTDERR == host::dos::found)
        take_entry(r, true);
    else if (LASTDERR != host::dos::file_not_found && LASTDERR != host::dos::no_more_files)
        return LASTDERR;
    while (LASTDERR != host::dos::no_more_files && NUMFILS < MAXFN) {
        host::FINDNEXT(r);
        LASTDERR = host::DOSERROR;
        if (LASTDERR == host::dos::found)
            take_entry(r, false);
        else if (LASTDERR != host::dos::no_more_files)
            return LASTDERR;
    }
    return LASTDERR;
}

} // namespace dirlist
