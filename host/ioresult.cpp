#include "host/ioresult.h"

namespace host {

namespace {
int pending = 0; // pending I/O error number, 0 when none; DOS numbers, below 256
}

void set_io_error(int code) {
    if (pending == 0) pending = code;
}

int pending_io() {
    return pending;
}

int IORESULT() {
    const int code = pending;
    pending = 0;
    return code;
}

} // namespace host
