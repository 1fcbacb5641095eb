#include "host/ioresult.h"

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

} // namespace host
