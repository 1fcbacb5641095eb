#include "util/filexist.h"

#include "host/ioresult.h"
#include "host/untypedfile.h"

namespace util {

bool FILEXIST(host::STRING name) {
    host::UNTYPEDFILE f;
    host::ASSIGN(f, name);
    host::unchecked::RESET(f);
    if (host::pending_io() == 0) host::unchecked::CLOSE(f);
    const int code = host::IORESULT();
    return code == 0 && name.LENGTH() > 0;
}

} // namespace util
