/*
 * Asks the Linux kernel anew on each call and turns failure into a plain number.
 */
#include "host/posix/machine.h"

#include <algorithm>
#include <fstream>
#include <sched.h>
#include <string>

namespace host {

std::size_t usable_processors() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) != 0) return 1;
    return static_cast<std::size_t>(std::max(1, CPU_COUNT(&mask)));
}

long long available_memory() {
    std::ifstream info("/proc/meminfo");
    std::string field;
    long long kib = 0;
    while (info >> field >> kib) {
        if (field == "MemAvailable:") return kib * 1024;
        // Drops the unit and the line end, so that the next read starts at a label.
        info.ignore(64, '\n');
    }
    return 0;
}

} // namespace host
