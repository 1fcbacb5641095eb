#include "host/ioresult.h"

#include "host/console.h"
#include "host/program.h"

#include <cstdio>
#include <string_view>

namespace host {

namespace {
int INOUTRES = 0; // pending I/O error number, 0 when none; DOS numbers, below 256
}

void SETIOERROR(int code) {
    if (INOUTRES == 0) INOUTRES = code;
}

int PENDINGIO() {
    return INOUTRES;
}

int IORESULT() {
    const int code = INOUTRES;
    INOUTRES = 0;
    return code;
}

std::uint32_t STATEMENTID(const char *file, unsigned line) {
    // FNV-1a over the file's own name and the line: the build directory does not matter.
    std::string_view name = file;
    if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    std::uint32_t h = 2166136261u;
    const auto mix = [&h](unsigned char c) { h = (h ^ c) * 16777619u; };
    for (const char c : name)
        mix(static_cast<unsigned char>(c));
    for (; line != 0; line >>= 8)
        mix(line & 0xFF);
    return h;
}

int EXITSTATUS(int n) {
    return (n >= 1 && n <= 255) ? n : 255;
}

void IOCHECK(const char *file, unsigned line) {
    const int code = IORESULT();
    if (code == 0) return;
    char id[9];
    std::snprintf(id, sizeof id, "%08X", static_cast<unsigned>(STATEMENTID(file, line)));
    end_line(); // the report starts a line of its own, as after "trip.htm " or a prompt
    WRITELN("IO-Error ", code, " at 0x", std::string_view(id, 8));
    IORESULT(); // a console that failed too must not change the status reported
    HALT(EXITSTATUS(code));
}

} // namespace host
