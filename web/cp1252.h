// Caption files written on Windows in its Western European character set, Windows-1252,
// turned into the UTF-8 that the web pages declare.
#pragma once

#include <string>
#include <string_view>

namespace web {

/// text read as Windows-1252, written in UTF-8: ASCII stays, 0xA0 to 0xFF are the Latin-1
/// characters of the same number, 0x80 to 0x9F the set's own (the euro sign, curly quotes,
/// dashes, ...); the five bytes the set leaves unassigned become U+FFFD. No error.
std::string cp1252_to_utf8(std::string_view text);

} // namespace web
