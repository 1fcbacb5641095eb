/*
 * Forwards directory searches to the chosen source, or to the file system when none is set, and
 * keeps the result code of each search in DOSERROR, which planning a listing leaves alone.
 */
#include "host/services/dirsearch.h"

#include "host/posix/posixdir.h"

namespace host {

std::int16_t DOSERROR = 0;

namespace {
DirSource *source = nullptr; // the source in use; the file system when null
}

void use_dir_source(DirSource *src) {
    // Only the pointer is kept, so src must live until another source is set.
    source = src;
}

void plan_listing(std::span<const std::string> patterns, std::uint16_t attr, int room) {
    (source ? *source : file_system_source()).plan(patterns, attr, room);
}

void FINDFIRST(std::string_view pattern, std::uint16_t attr, SEARCHREC &r) {
    DOSERROR = static_cast<std::int16_t>(
        (source ? *source : file_system_source()).first(pattern, attr, r));
}

void FINDNEXT(SEARCHREC &r) {
    DOSERROR = static_cast<std::int16_t>((source ? *source : file_system_source()).next(r));
}

} // namespace host
