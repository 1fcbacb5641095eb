/*
 * Overwrites control bytes one for one in a copy, so the length stays.
 */
#include "util/visible.h"

namespace util {

std::string visible(std::string_view text) {
    std::string out(text);
    for (char &c : out) {
        // Where char is signed, bytes from 0x80 up would be negative and count as below 32.
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127) c = '?';
    }
    return out;
}

} // namespace util
