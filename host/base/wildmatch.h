// DOS wildcard matching of one name component.
#pragma once

#include <string_view>

namespace host {

/// True when name matches pattern: "?" is exactly one character, "*" any run of them
/// (dots included), letters compare without regard to ASCII case; "*.*" is "*", and a
/// pattern ending in "." (such as "*.") matches only names without a dot.
bool wild_match(std::string_view pattern, std::string_view name);

} // namespace host
