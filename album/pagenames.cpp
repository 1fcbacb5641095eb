/*
 * Turns a root into page names: "trips/rome" gives the base "rome", whose pages 1 and 2 are
 * "rome.htm" and "rome2.htm".
 */
#include "album/pagenames.h"

#include "host/base/pathparts.h"
#include "host/base/utf8char.h"

namespace album {

std::string page_base(std::string_view root) {
    return std::string(host::utf8_prefix(host::last_component(root), page_base_bytes));
}

std::string page_name(std::string_view base, long long n) {
    std::string name(base);
    if (n != 1) name += std::to_string(n);
    return name + ".htm";
}

} // namespace album
