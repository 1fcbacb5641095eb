/*
 * Splits a name by its text alone, without asking the file system.
 */
#include "host/base/pathparts.h"

namespace host {

std::string folder_part(std::string_view name) {
    const auto slash = name.find_last_of('/');
    if (slash == std::string_view::npos) return ".";
    // A slash at index 0 is the root itself; cutting before it would leave an empty folder.
    return slash == 0 ? "/" : std::string(name.substr(0, slash));
}

// The result views name's own characters and must not outlive them.
std::string_view last_component(std::string_view name) {
    const auto slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

} // namespace host
