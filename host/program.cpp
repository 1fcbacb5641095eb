#include "host/program.h"

#include "host/console.h"
#include "host/signals.h"

#include <span>

namespace host {

namespace {
std::span<char *> ARGS; // the arguments after the program name, for the whole run
}

void HALT(int status) {
    throw PROGRAMEND{status};
}

int PARAMCOUNT() {
    return static_cast<int>(ARGS.size());
}

STRING PARAMSTR(int i) {
    if (i < 1 || i > PARAMCOUNT()) return {};
    return STRING(ARGS[static_cast<std::size_t>(i - 1)]);
}

int RUNPROGRAM(int argc, char **argv, void (*body)()) {
    ARGS = std::span<char *>(argv, static_cast<std::size_t>(argc)).subspan(argc > 0 ? 1 : 0);
    INSTALLSIGNALS();
    int status = 0;
    try {
        body();
    } catch (const PROGRAMEND &end) {
        status = end.STATUS;
    }
    RELEASECONSOLE();
    return status;
}

} // namespace host
