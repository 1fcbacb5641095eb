#include "util/urlescape.h"

#include <algorithm>

namespace util {

namespace {

// Bytes that would end the attribute, start a fragment, a query or an entity, escape
// another byte, make what comes before them a scheme (c:d.gif, http:x.jpg), or whose
// meaning depends on the charset a browser guesses for the page.
constexpr bool needs_escape(unsigned char c) {
    switch (c) {
    case ':':
    case '%':
    case '#':
    case '?':
    case '&':
    case '"':
    case '\\':
        return true;
    default:
        return c < 33 || c > 126;
    }
}

} // namespace

std::string url_escape(std::string_view name) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    // Almost every name needs no escape: it is taken whole.
    if (std::none_of(name.begin(), name.end(),
                     [](char c) { return needs_escape(static_cast<unsigned char>(c)); }))
        return std::string(name);
    std::string out;
    out.reserve(name.size());
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (needs_escape(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace util
