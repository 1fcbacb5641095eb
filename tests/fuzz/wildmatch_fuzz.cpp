// The wildcard matcher on arbitrary patterns and names: no crash, case of a to z never
// matters, and a name without wildcards matches itself.
#include "host/base/wildmatch.h"

#include <cstdlib>
#include <string>

namespace {
std::string upcased(std::string s) {
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string all(reinterpret_cast<const char *>(data), size);
    const auto cut = all.find('\0');
    const std::string pattern = all.substr(0, cut);
    const std::string name = cut == std::string::npos ? std::string() : all.substr(cut + 1);
    if (host::wild_match(pattern, name) != host::wild_match(pattern, upcased(name))) std::abort();
    if (host::wild_match(pattern, name) != host::wild_match(upcased(pattern), name)) std::abort();
    const bool plain =
        name.find_first_of("*?") == std::string::npos && !name.empty() && name.back() != '.';
    if (plain && !host::wild_match(name, name)) std::abort();
    return 0;
}
