// Names made printable, from arbitrary bytes: nothing a terminal obeys survives (no control
// byte, no C1 control as UTF-8, no text-reordering mark), printing twice changes nothing
// more, nothing grows, UTF-8 stays UTF-8, and the test of a name agrees with the change.
#include "host/base/printable.h"
#include "host/base/utf8char.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char *>(data), size);
    const std::string out = host::printable(in);
    for (const char c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127) std::abort();
    }
    for (int c = 0x80; c <= 0x9F; ++c) {
        const std::array<char, 2> c1{'\xc2', static_cast<char>(c)};
        if (holds(out, {c1.data(), 2})) std::abort();
    }
    for (const std::string_view mark :
         {"\xe2\x80\xaa", "\xe2\x80\xab", "\xe2\x80\xac", "\xe2\x80\xad", "\xe2\x80\xae",
          "\xe2\x81\xa6", "\xe2\x81\xa7", "\xe2\x81\xa8", "\xe2\x81\xa9"})
        if (holds(out, mark)) std::abort();
    if (out.size() > in.size()) std::abort();
    if (host::printable(out) != out) std::abort();
    if (host::is_utf8(in) && !host::is_utf8(out)) std::abort();
    if (host::holds_unprintable(in) != (out != in)) std::abort();
    return 0;
}
