// Names as a line of text for a terminal or an editor may show them.
#pragma once

#include <string>
#include <string_view>

namespace util {

/// text with every control byte (below 32, and 127) written as "?", so that a name cannot
/// break a line, move the cursor or sound the bell; every other byte stays. No error.
std::string visible(std::string_view text);

} // namespace util
