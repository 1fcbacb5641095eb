// Names as a terminal or a plain text file may be given them.
#pragma once

#include <string>
#include <string_view>

namespace host {

/// text with every control byte (below 32, and 127) shown as "?", as ls shows such names, so
/// that a name can neither move the cursor nor split a line. No error.
std::string printable(std::string_view text);

} // namespace host
