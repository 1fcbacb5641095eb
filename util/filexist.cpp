#include "util/filexist.h"

#include "host/posix/pathinfo.h"

namespace util {

// Only a name that is plainly not there counts as missing: a file that may not be written
// (captions protected with chmod) is still the user's file, and one that may not be read, or
// a look that fails for another reason, must end with its own error rather than be taken
// for a missing file.
bool FILEXIST(std::string_view name) {
    return !name.empty() && !host::absent(name);
}

} // namespace util
