// Names as a terminal or a plain text file may be given them.
#pragma once

#include <string>
#include <string_view>

namespace host {

/// text with every character that a terminal obeys rather than shows given as one "?", as ls
/// shows such names, so that a name can neither move the cursor, clear the screen, split a
/// line nor turn the text around it: control bytes below 32 and 127; the C1 controls, as
/// UTF-8 (U+0080 to U+009F) and as single bytes 0x80 to 0x9F that are no part of a UTF-8
/// character (8-bit terminals obey them); and the marks that reorder text (U+202A to U+202E,
/// U+2066 to U+2069). Everything else is kept as it is, UTF-8 or not. No error.
std::string printable(std::string_view text);

/// True when printable would change text. No error.
bool holds_unprintable(std::string_view text);

} // namespace host
