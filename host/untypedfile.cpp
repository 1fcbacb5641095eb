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
    if (fd_ >= 0) ::close(fd_);
}

void ASSIGN(UNTYPEDFILE &f, std::string_view name) {
    f.name_ = STRING(name);
}

namespace unchecked {

void RESET(UNTYPEDFILE &f) {
    if (pending_io() != 0) return;
    CLOSE(f);
    const std::string path(f.name_);
    if (read_only_file(path)) return set_io_error(5);
    // O_NONBLOCK: a FIFO or device of that name must not hang the test.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return set_io_error(dos_code(errno, IoOp::open, parent_exists(path)));
    f.fd_ = fd;
}

void CLOSE(UNTYPEDFILE &f) {
    if (f.fd_ < 0) return;
    ::close(f.fd_);
    f.fd_ = -1;
}

} // namespace unchecked

} // namespace host
