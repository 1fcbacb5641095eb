/*
 * Each DELAY holds the tone set just before it.
 */
#include "util/nonobeep.h"

#include "host/services/console.h"

namespace util {

void NONOBEEP() {
    host::SOUND(300);
    host::DELAY(100);
    host::SOUND(100);
    host::DELAY(200);
    host::NOSOUND();
}

} // namespace util
