/*
 * FEXPAND fetches the current directory and leaves the text work to EXPANDPATH, which splits the
 * name at slashes, keeps the surviving parts on a stack and joins them again.
 */
#include "host/fexpand.h"

#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

namespace host {

std::string EXPANDPATH(std::string_view name, std::string_view cwd) {
    std::string full(name);
    std::replace(full.begin(), full.end(), '\\', '/');
    // This test follows the backslash replacement, so "\x" already counts as absolute here.
    if (full.empty() || full.front() != '/') full = std::string(cwd) + "/" + full;
    const bool trailing = full.size() > 1 && full.back() == '/';
    std::vector<std::string_view> parts;
    // The parts are views into full, which must stay unchanged until they are joined.
    std::string_view rest(full);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // At the root there is nothing to pop, so "/.." stays "/".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const auto part : parts)
        out.append("/").append(part);
    if (out.empty() || trailing) out.push_back('/');
    return out;
}

STRING FEXPAND(std::string_view name) {
    std::string cwd(4096, '\0');
    if (::getcwd(cwd.data(), cwd.size()) == nullptr)
        cwd.assign(1, '/');
    else
        cwd.resize(cwd.find('\0'));
    return STRING(EXPANDPATH(name, cwd));
}

} // namespace host
