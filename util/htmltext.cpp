/*
 * Looks each byte up in a table built at compile time and returns a plain copy when none needs an
 * entity; otherwise it builds the result byte by byte.
 */
#include "util/htmltext.h"

#include <algorithm>
#include <array>

namespace util {

std::string html_text(std::string_view text) {
    // Almost every name holds none of the four: it is taken whole.
    constexpr auto markup = [] {
        std::array<bool, 256> is{};
        // Unsigned, as in the lookup below, so that a byte such as 0xC3 indexes 195 and not a
        // negative place.
        for (const unsigned char c : {'&', '<', '>', '"'})
            is[c] = true;
        return is;
    }();
    if (std::none_of(text.begin(), text.end(),
                     [&markup](char c) { return markup[static_cast<unsigned char>(c)]; }))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    // One pass over the input, never over the output, so the & of an added entity is not escaped
    // again: "<&" gives "&lt;&amp;".
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace util
