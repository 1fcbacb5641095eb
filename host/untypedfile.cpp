#include "host/untypedfile.h"

#include "host/doserrno.h"
#include "host/ioresult.h"
#include "host/pathinfo.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace host {

UNTYPEDFILE::~UNTYPEDFILE() {
    if (FD >= 0) ::close(FD);
}

void ASSIGN(UNTYPEDFILE &f, std::string_view name) {
    f.NAME = STRING(name);
}

void RESET(UNTYPEDFILE &f) {
    if (PENDINGIO() != 0) return;
    CLOSE(f);
    const std::string path(f.NAME);
    if (READONLYFILE(path)) return SETIOERROR(5);
    // O_NONBLOCK: a FIFO or device of that name must not hang the test.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return SETIOERROR(DOSCODE(errno, IOOP::OPEN, PARENTEXISTS(path)));
    f.FD = fd;
}

void CLOSE(UNTYPEDFILE &f) {
    if (f.FD < 0) return;
    ::close(f.FD);
    f.FD = -1;
}

} // namespace host
