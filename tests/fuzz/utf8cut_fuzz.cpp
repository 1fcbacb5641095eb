// Cutting text at a byte limit without splitting a UTF-8 character, on arbitrary bytes and
// limits: the cut is a prefix, never longer than the limit, splits no well-formed character
// and gives up no more than the character that the limit falls inside.
#include "host/base/utf8char.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// True when a well-formed character of s (as read from its start, a byte that starts none
// taken alone) begins before at and ends after it.
bool splits_a_character(std::string_view s, std::size_t at) {
    for (std::size_t p = 0; p < at && p < s.size();) {
        const int n = host::utf8_whole(s.substr(p));
        const std::size_t len = n == 0 ? 1 : static_cast<std::size_t>(n);
        if (n > 0 && p + len > at) return true;
        p += len;
    }
    return false;
}

void check_cut(std::string_view s, std::size_t max) {
    const std::size_t cut = host::utf8_cut(s, max);
    if (s.size() <= max) {
        if (cut != s.size()) std::abort();
        return;
    }
    if (cut > max || cut + 3 < max) std::abort();
    if (splits_a_character(s, cut)) std::abort();
    // Only a character that max falls inside moves the cut before max.
    if (cut != max && !(splits_a_character(s, max) && host::utf8_whole(s.substr(cut)) > 0))
        std::abort();
}

void check_prefix(std::string_view s, std::size_t max) {
    const std::string_view p = host::utf8_prefix(s, max);
    if (p.data() != s.data() || p.size() > max || p.size() > s.size()) std::abort();
    if (s.size() <= max) {
        if (p.size() != s.size()) std::abort();
        return;
    }
    if (!host::is_utf8(s)) {
        if (p.size() != max) std::abort(); // bytes that are no text are cut where asked
        return;
    }
    if (!host::is_utf8(p) || p.size() + 3 < max) std::abort();
    // The longest: the next character would pass max.
    if (static_cast<std::size_t>(host::utf8_whole(s.substr(p.size()))) + p.size() <= max)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t max = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % 300;
    const std::string_view s(reinterpret_cast<const char *>(data) + 2, size - 2);
    check_cut(s, max);
    check_prefix(s, max);
    return 0;
}
