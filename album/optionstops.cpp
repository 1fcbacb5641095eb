#include "album/optionstops.h"

#include "album/globals.h"
#include "album/inventory.h"
#include "host/fexpand.h"
#include "host/program.h"
#include "host/shortstr.h"
#include "host/standardout.h"
#include "util/visible.h"

#include <string>

namespace album {

namespace {

// The system's words for the failure that the host turns into the DOS error number code
// most often.
std::string io_reason(int code) {
    switch (code) {
    case 2:
    case 3:
        return "No such file or directory";
    case 4:
        return "Too many open files";
    case 5:
        return "Permission denied";
    case 8:
        return "Cannot allocate memory";
    case 100:
        return "Read error";
    case 101:
        return "Write error";
    case 152:
        return "Device not ready";
    default:
        return "I/O error " + host::decimal(code).str();
    }
}

} // namespace

void complain(std::string_view subject, std::string_view text) {
    std::string line = "snapleaf: ";
    line += util::visible(subject);
    line += ": ";
    line += text;
    line += '\n';
    host::write_stderr(line);
}

void stop_on_io(std::string_view subject, int code) {
    complain(subject, io_reason(code));
    host::HALT(2);
}

void list_images_or_stop() {
    const int end = list_images();
    if (end == 0) return;
    const std::string folder = host::FEXPAND(".");
    if (end != MAXFN) stop_on_io(folder, end);
    complain(folder, host::decimal(MAXFN).str() + " or more images, more than a run can take");
    host::HALT(2);
}

void print_or_stop(std::string_view text) {
    if (!host::write_stdout(text)) stop_on_io("standard output", 101);
}

} // namespace album
