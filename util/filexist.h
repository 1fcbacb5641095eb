// The file-existence test.
#pragma once

#include <string_view>

namespace util {

/// True when name is not empty and something other than a folder stands under it: a file,
/// whether or not it may be read or written, or a name that cannot be looked at (its open
/// then tells why). False for a name that is not there, a dangling link and a folder. Leaves
/// no error pending.
bool FILEXIST(std::string_view name);

} // namespace util
