#include "util/quickyn.h"

#include "host/base/keys.h"
#include "host/services/console.h"
#include "util/upper.h"

namespace util {

bool QUICKYN(char dflt) {
    const unsigned char want = UPCASE(static_cast<unsigned char>(dflt));
    unsigned char key = UPCASE(host::READKEY());
    if (key == host::key::enter) key = want;
    return key == want;
}

} // namespace util
