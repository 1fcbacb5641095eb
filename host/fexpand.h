// The full name of a file or pattern.
#pragma once

#include "host/shortstr.h"

#include <string_view>

namespace host {

/// The absolute form of name: "\" made "/", the current directory before a relative name,
/// ".", ".." and repeated separators resolved on the text alone (links are not followed);
/// cut at 255 characters. No error.
STRING FEXPAND(std::string_view name);

/// FEXPAND's text work, with the current directory given: pure, for tests.
std::string EXPANDPATH(std::string_view name, std::string_view cwd);

} // namespace host
