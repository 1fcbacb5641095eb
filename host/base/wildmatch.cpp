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

// A pattern that is one "*" and then plain characters, as the image kinds' are, asks only
// for that ending: no search for where the "*" ends.
bool ends_as(std::string_view tail, std::string_view s) {
    if (s.size() < tail.size()) return false;
    s.remove_prefix(s.size() - tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (fold(tail[i]) != fold(s[i])) return false;
    return true;
}

} // namespace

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
        return ends_as(pattern.substr(1), name);
    return glob_match(pattern, name);
}

} // namespace host
