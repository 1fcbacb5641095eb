/*
 * Reads the environment anew on each call and returns a copy that later setenv calls leave alone.
 */
#include "host/posix/localename.h"

#include <cstdlib>

namespace host {

std::string message_locale() {
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

} // namespace host
