#include "util/utf8.h"

namespace util {

namespace {

constexpr bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed character at the start of s, 0 when none starts there.
std::size_t charlength(std::string_view s) {
    const auto at = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = at(0);
    std::size_t n = 0;
    unsigned char low = 0x80;  // bounds of the second byte, which rule out overlong forms,
    unsigned char high = 0xBF; // surrogates and codes above U+10FFFF
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < n || at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (!continuation(at(i))) return 0;
    return n;
}

} // namespace

bool isutf8(std::string_view s) {
    while (!s.empty()) {
        const std::size_t n = charlength(s);
        if (n == 0) return false;
        s.remove_prefix(n);
    }
    return true;
}

std::string_view utf8prefix(std::string_view s, std::size_t max) {
    if (s.size() <= max) return s;
    std::size_t cut = max;
    if (isutf8(s))
        while (cut > 0 && continuation(static_cast<unsigned char>(s[cut])))
            --cut;
    return s.substr(0, cut);
}

} // namespace util
