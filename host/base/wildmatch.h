// DOS wildcard matching of one name component.
#pragma once

#include <string_view>

namespace host {

/// True when name matches pattern: "?" is exactly one character, "*" any run of them
/// (dots included), letters compare without regard to ASCII case; "*.*" is "*", and a
/// pattern ending in "." (such as "*.") matches only names without a dot.
bool wild_match(std::string_view pattern, std::string_view name);

/// True when name ends in ending, letters without regard to ASCII case: what the pattern "*"
/// and then ending matches, when ending holds no wildcard. No error.
bool has_ending(std::string_view name, std::string_view ending);

} // namespace host
