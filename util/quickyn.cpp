#include "util/quickyn.h"

#include "host/base/keys.h"
#include "host/base/upcase.h"
#include "host/services/console.h"

namespace util {

// Both sides are upper-cased before comparing, so with 'n' as default the keys n, N and Enter all
// give true.
bool QUICKYN(char dflt) {
    const unsigned char want = host::UPCASE(static_cast<unsigned char>(dflt));
    unsigned char key = host::UPCASE(host::READKEY());
    if (key == host::key::enter) key = want;
    return key == want;
}

} // namespace util
