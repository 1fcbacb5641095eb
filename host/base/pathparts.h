// A name's two parts: the folder it lies in and its last component, split at its last "/"
// ("\" is an ordinary character of Linux names).
#pragma once

#include <string>
#include <string_view>

namespace host {

/// All of name before its last "/": "/" for a name right under the root, "." for a name
/// without one. No error.
std::string folder_part(std::string_view name);

/// All of name after its last "/", the whole name when it has none. No error.
std::string_view last_component(std::string_view name);

} // namespace host
