#include "util/htmltext.h"

#include <algorithm>

namespace util {

std::string html_text(std::string_view text) {
    // Almost every name holds none of the four: it is taken whole.
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return c == '&' || c == '<' || c == '>' || c == '"'; }))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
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
