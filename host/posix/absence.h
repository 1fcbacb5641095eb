// Why a name stands for no file that could be read.
#pragma once

#include <string>
#include <string_view>

namespace host {

/// The system's reason, as strerror words it, why no file stands under name: "No such file
/// or directory" for a name that is not there or a dangling link, "Not a directory" for a
/// folder part that is no folder, "Is a directory" for a folder. Asks the file system afresh.
/// No error.
std::string why_absent(std::string_view name);

} // namespace host
