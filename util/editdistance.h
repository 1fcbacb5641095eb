// How far apart two texts are, for telling a slip of typing from another name.
#pragma once

#include <string_view>

namespace util {

/// The fewest edits that turn a into b, an edit being one byte inserted, deleted or
/// replaced, or two neighbouring bytes swapped (no byte edited twice); limit + 1 when that
/// is more than limit (limit >= 0), which it finds without measuring further. Texts are the
/// program's strings: bytes beyond the first 255 are not looked at. No error.
int edit_distance(std::string_view a, std::string_view b, int limit);

} // namespace util
