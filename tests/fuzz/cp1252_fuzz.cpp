// The Windows-1252 conversion on arbitrary bytes: the result is UTF-8 of one character for
// each byte, ASCII stays as it was, 0xA0 to 0xFF are the code points of their own number,
// and no byte becomes a C1 control, which a page would then hold.
#include "host/base/utf8char.h"
#include "web/cp1252.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The code point of the well-formed character of n bytes at the start of s.
long code_point(std::string_view s, int n) {
    const long lead = static_cast<unsigned char>(s[0]);
    long c = n == 1 ? lead : lead & (0x7F >> n);
    for (int i = 1; i < n; ++i)
        c = c << 6 | (static_cast<unsigned char>(s[static_cast<std::size_t>(i)]) & 0x3F);
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char *>(data), size);
    const std::string out = web::cp1252_to_utf8(in);
    if (!host::is_utf8(out) || out.size() < size || out.size() > 3 * size) std::abort();
    std::string_view rest(out);
    for (const std::uint8_t byte : in) {
        const int n = host::utf8_whole(rest);
        if (n <= 0 || (byte < 0x80) != (n == 1)) std::abort();
        const long c = code_point(rest, n);
        if (byte < 0x80 && c != byte) std::abort();
        if (byte >= 0xA0 && c != byte) std::abort();
        if (byte >= 0x80 && byte < 0xA0 && c < 0x100) std::abort();
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (!rest.empty()) std::abort();
    return 0;
}
