/*
 * The calls go to the source set by USEDIRSOURCE, or to FILESYSTEMSOURCE() while none is set; both
 * search calls then store the source's code in DOSERROR.
 */
#include "host/dirsearch.h"

#include "host/posixdir.h"

namespace host {

std::int16_t DOSERROR = 0;

namespace {
DIRSOURCE *SOURCE = nullptr; // the source in use; the file system when null
}

void USEDIRSOURCE(DIRSOURCE *src) {
    // Only the pointer is kept, so src must outlive its use here.
    SOURCE = src;
}

void plan_listing(std::span<const std::string> patterns, std::uint16_t attr, int room) {
    (SOURCE ? *SOURCE : FILESYSTEMSOURCE()).plan(patterns, attr, room);
}

void FINDFIRST(std::string_view pattern, std::uint16_t attr, SEARCHREC &r) {
    DOSERROR =
        static_cast<std::int16_t>((SOURCE ? *SOURCE : FILESYSTEMSOURCE()).FIRST(pattern, attr, r));
}

void FINDNEXT(SEARCHREC &r) {
    DOSERROR = static_cast<std::int16_t>((SOURCE ? *SOURCE : FILESYSTEMSOURCE()).NEXT(r));
}

} // namespace host
