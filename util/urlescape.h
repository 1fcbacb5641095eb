// Names as a browser must be given them in a link or an image source.
#pragma once

#include <string>
#include <string_view>

namespace util {

/// name with every byte outside printable ASCII (below 33 or above 126) and every :, %, #,
/// ?, &, " and \ written as % and two upper-case hexadecimal digits; other bytes stay, so a
/// name without such bytes comes back unchanged. No error.
std::string url_escape(std::string_view name);

} // namespace util
