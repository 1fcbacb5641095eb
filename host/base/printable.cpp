#include "host/base/printable.h"

#include "host/base/utf8char.h"

#include <algorithm>

namespace host {

namespace {

// The code point of the well-formed UTF-8 character of n bytes at the start of s.
long code_point(std::string_view s, int n) {
    const auto b = [&s](std::size_t i) {
        return static_cast<long>(static_cast<unsigned char>(s[i]));
    };
    switch (n) {
    case 2:
        return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3:
        return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default:
        return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

bool obeyed(long c) {
    return c < 32 || c == 127 || (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Calls keep(bytes) for each run of text to keep and mask() for each character to show as
// "?", in order.
template <typename Keep, typename Mask> void split(std::string_view text, Keep keep, Mask mask) {
    while (!text.empty()) {
        const int n = utf8_whole(text);
        const auto len = static_cast<std::size_t>(n == 0 ? 1 : n);
        // A byte that starts no character is taken as a byte of an 8-bit character set.
        const long c = n > 1 ? code_point(text, n) : static_cast<unsigned char>(text[0]);
        if (obeyed(c))
            mask();
        else
            keep(text.substr(0, len));
        text.remove_prefix(len);
    }
}

// True when text is printable ASCII throughout, as almost every name is.
bool plain_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; });
}

} // namespace

std::string printable(std::string_view text) {
    if (plain_ascii(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    split(
        text, [&out](std::string_view kept) { out += kept; }, [&out] { out += '?'; });
    return out;
}

bool holds_unprintable(std::string_view text) {
    if (plain_ascii(text)) return false;
    bool found = false;
    split(
        text, [](std::string_view) {}, [&found] { found = true; });
    return found;
}

} // namespace host
