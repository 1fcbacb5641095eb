/*
 * Puts failures into one line on standard error and, except in complain, then ends the program
 * with status 2. The line is written before HALT, which does not come back. Callers of the two
 * "or_stop" functions therefore continue only after success.
 */
#include "album/optionstops.h"

#include "album/inventory.h"
#include "host/base/doscodes.h"
#include "host/base/halt.h"
#include "host/base/ioresult.h"
#include "host/base/printable.h"
#include "host/base/shortstr.h"
#include "host/posix/fexpand.h"
#include "host/posix/standardstreams.h"
#include "host/statements/statements.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace album {

namespace {

// What a folder search's result code says of the folder, in the system's words for the
// failure that the search turns into that code.
std::string_view listing_reason(int code) {
    switch (code) {
    case host::dos::path_not_found:
        return "No such file or directory";
    case host::dos::too_many_open_files:
        return "Too many open files";
    case host::dos::access_denied:
        return "Permission denied";
    default:
        return "Input/output error";
    }
}

} // namespace

void complain(std::string_view subject, std::string_view text) {
    // Only subject passes through printable; text goes out as it is.
    host::write_stderr(host::error_line(host::printable(subject) + ": " + std::string(text)));
}

void stop_with(std::string_view cause) {
    host::write_stderr(host::error_line(cause));
    host::HALT(2);
}

void list_images_or_stop(Run &run) {
    // One int carries three outcomes: 0 for success, MAXFN for a full table, anything else a
    // search code, so MAXFN must differ from every search code.
    const int end = list_images(run);
    if (end == 0) return;
    const std::string folder = host::FEXPAND(".");
    if (end != MAXFN) {
        complain(folder, listing_reason(end));
        host::HALT(2);
    }
    complain(folder, host::decimal(MAXFN).str() + " or more images, more than a run can take");
    host::HALT(2);
}

void print_or_stop(std::string_view text) {
    if (!host::write_stdout(text)) {
        // errno is read before complain writes anything, since a further write could change it.
        complain("standard output", std::strerror(errno));
        host::HALT(2);
    }
}

} // namespace album
