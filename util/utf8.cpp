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
    // Page names keep the names of earlier runs: only a root that is UTF-8 throughout is cut
    // by characters; any other is cut at max, as it always was.
    if (s.size() <= max || !is_utf8(s)) return s.substr(0, max);
    return s.substr(0, host::utf8_cut(s, max));
}

} // namespace util
