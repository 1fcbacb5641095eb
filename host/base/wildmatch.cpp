#include "host/base/wildmatch.h"

#include "host/base/upcase.h"

#include <algorithm>

namespace host {

namespace {

unsigned char fold(char c) {
    return UPCASE(static_cast<unsigned char>(c));
}

// Glob matching with one back-tracking point for the last "*": linear for these patterns.
bool glob_match(std::string_view p, std::string_view s) {
    std::size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || (p[pi] != '*' && fold(p[pi]) == fold(s[si])))) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

} // namespace

bool has_ending(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    name.remove_prefix(name.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (fold(ending[i]) != fold(name[i])) return false;
    return true;
}

bool wild_match(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return glob_match("*", name);
    if (pattern.size() > 1 && pattern.back() == '.' && pattern != "..") {
        if (name.find('.') != std::string_view::npos) return false;
        pattern.remove_suffix(1);
    }
    // Asked once a name of every folder entry: the wildcards are sought by hand, without a
    // library search per character of the pattern.
    const auto wildcard = [](char c) { return c == '*' || c == '?'; };
    if (pattern.size() > 1 && pattern.front() == '*' &&
        std::none_of(pattern.begin() + 1, pattern.end(), wildcard))
        return has_ending(name, pattern.substr(1)); // no search for where the "*" ends
    return glob_match(pattern, name);
}

} // namespace host
