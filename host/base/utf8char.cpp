#include "host/base/utf8char.h"

namespace host {

int utf8_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

int utf8_whole(std::string_view s) {
    if (s.empty()) return 0;
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80) return 1;
    const int n = utf8_length(lead);
    if (n == 1 || s.size() < static_cast<std::size_t>(n)) return 0;
    const auto second = static_cast<unsigned char>(s[1]);
    // The second byte's narrower ranges rule out overlong forms, surrogates and
    // code points above U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    for (int i = 1; i < n; ++i)
        if (!utf8_continuation(static_cast<unsigned char>(s[static_cast<std::size_t>(i)])))
            return 0;
    return n;
}

std::size_t utf8_cut(std::string_view text, std::size_t max) {
    if (text.size() <= max) return text.size();
    // Only a continuation byte at max can belong to a character that starts before it; that
    // character starts at the last byte before max that is no continuation byte.
    if (!utf8_continuation(static_cast<unsigned char>(text[max]))) return max;
    for (std::size_t start = max; start > 0 && max - start < 3;) {
        --start;
        if (utf8_continuation(static_cast<unsigned char>(text[start]))) continue;
        const int n = utf8_whole(text.substr(start));
        return n > 0 && start + static_cast<std::size_t>(n) > max ? start : max;
    }
    return max;
}

namespace {

// The code point of s when it is exactly one valid character, else -1.
long decode(std::string_view s) {
    if (utf8_whole(s) != static_cast<int>(s.size())) return -1;
    long cp = static_cast<unsigned char>(s[0]) & (0x7F >> s.size());
    for (std::size_t i = 1; i < s.size(); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

} // namespace

LastChar last_character(std::string_view text, bool utf8) {
    if (text.empty()) return {0, -1};
    if (utf8) {
        for (std::size_t n = 2; n <= 4 && n <= text.size(); ++n) {
            const long cp = decode(text.substr(text.size() - n));
            if (cp >= 0) return {static_cast<int>(n), cp};
        }
    }
    const auto last = static_cast<unsigned char>(text.back());
    return {1, last < 0x80 ? static_cast<long>(last) : -1};
}

bool is_utf8(std::string_view s) {
    while (!s.empty()) {
        const int n = utf8_whole(s);
        if (n == 0) return false;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string_view utf8_prefix(std::string_view s, std::size_t max) {
    // Page names keep the names of earlier runs: only a root that is UTF-8 throughout is cut
    // by characters; any other is cut at max, as it always was.
    if (s.size() <= max || !is_utf8(s)) return s.substr(0, max);
    return s.substr(0, utf8_cut(s, max));
}

} // namespace host
