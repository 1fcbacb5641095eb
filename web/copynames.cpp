#include "web/copynames.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace web {

namespace {

// The name a name has in a folder blind to case: its letters upper-cased.
std::string folded(std::string_view name) {
    std::string upper(name);
    for (char &c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

} // namespace

std::vector<std::string> copy_names(const std::vector<std::string> &names, bool case_blind) {
    if (!case_blind) return names;
    std::set<std::string> taken; // every picture's own name, folded
    for (const std::string &n : names)
        taken.insert(folded(n));
    std::set<std::string> used; // the copies' names so far, folded
    std::vector<std::string> copies;
    for (const std::string &n : names) {
        // A name another copy has, or another picture's own, is not this one's.
        const auto free = [&](const std::string &copy) {
            const std::string f = folded(copy);
            return !used.contains(f) && (copy == n || !taken.contains(f));
        };
        const std::size_t dot = std::min(n.rfind('.'), n.size());
        std::string copy = n;
        for (int k = 2; !free(copy); ++k)
            copy = n.substr(0, dot) + "~" + std::to_string(k) + n.substr(dot);
        used.insert(folded(copy));
        copies.push_back(std::move(copy));
    }
    return copies;
}

} // namespace web
