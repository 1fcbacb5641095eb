#include "util/utf8.h"

#include "host/base/utf8char.h"

namespace util {

bool is_utf8(std::string_view s) {
    while (!s.empty()) {
        const int n = host::utf8_whole(s);
        if (n == 0) return false;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string_view utf8_prefix(std::string_view s, std::size_t max) {
    if (s.size() <= max) return s;
    std::size_t cut = max;
    if (is_utf8(s))
        while (cut > 0 && host::utf8_continuation(static_cast<unsigned char>(s[cut])))
            --cut;
    return s.substr(0, cut);
}

} // namespace util
