/*
 * FEXPAND turns backslashes into slashes and passes the name with current_folder's answer to
 * expand_path, which resolves it on a stack of parts. An empty folder name means unknown, and the
 * result then stays relative.
 */
#include "host/posix/fexpand.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <vector>

namespace host {

std::string expand_path(std::string_view name, std::string_view cwd) {
    const bool absolute = !name.empty() && name.front() == '/';
    std::string full;
    if (!absolute && !cwd.empty()) full.append(cwd).append(1, '/');
    full.append(name);
    const bool rooted = !full.empty() && full.front() == '/';
    const bool trailing = full.size() > 1 && full.back() == '/';
    std::vector<std::string_view> parts;
    std::string_view rest(full);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        // Above the root is the root; above an unknown folder is its parent, named "..".
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            // Only a real name is popped: with an unknown folder "../../a" must keep both "..",
            // since each climbs one level further.
            parts.pop_back();
            continue;
        }
        if (part == ".." && rooted) continue;
        parts.push_back(part);
    }
    std::string out;
    for (const auto part : parts) {
        if (rooted || !out.empty()) out.push_back('/');
        out.append(part);
    }
    // With an unknown folder "a/.." leaves no parts and becomes ".", and "a/../" becomes "./" by
    // the next line; the root already ends in a slash and gets no second one.
    if (out.empty()) out.push_back(rooted ? '/' : '.');
    if (trailing && out.back() != '/') out.push_back('/');
    return out;
}

std::string current_folder() {
    // A folder deeper than PATH_MAX has a longer name: grow the buffer until it fits.
    std::string cwd(4096, '\0');
    while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
        // Only ERANGE means that the buffer was too small; retrying after another error would loop
        // without end.
        if (errno != ERANGE) return {};
        cwd.resize(cwd.size() * 2);
    }
    cwd.resize(cwd.find('\0'));
    // Linux can report a directory outside the current root with a name that does not start with
    // "/", which is treated as unknown.
    return cwd.front() == '/' ? cwd : std::string();
}

std::string FEXPAND(std::string_view name) {
    std::string own(name);
    std::replace(own.begin(), own.end(), '\\', '/');
    return expand_path(own, current_folder());
}

} // namespace host
