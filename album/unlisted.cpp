#include "album/unlisted.h"

#include "host/base/dirsource.h"
#include "host/base/doscodes.h"
#include "host/base/wildmatch.h"
#include "host/posix/fexpand.h"
#include "host/services/dirsearch.h"

#include <algorithm>
#include <array>

namespace album {

namespace {

// The picture kinds that cameras, telephones and editors write and the listing leaves out,
// as wildcard names; each ending is its pattern without the "*".
constexpr std::array<std::string_view, 10> patterns{
    "*.jpeg", "*.jpe", "*.png", "*.webp", "*.tif", "*.tiff", "*.heic", "*.heif", "*.avif", "*.jxl"};

// The index of the pattern that name matches, or patterns.size().
std::size_t kind_of(std::string_view name) {
    const auto at = std::find_if(patterns.begin(), patterns.end(), [name](std::string_view p) {
        return name.size() >= p.size() && host::wild_match(p, name);
    });
    return static_cast<std::size_t>(at - patterns.begin());
}

} // namespace

std::string_view unlisted_ending(std::string_view name) {
    const std::size_t k = kind_of(name);
    return k < patterns.size() ? patterns[k].substr(1) : std::string_view{};
}

Unlisted unlisted_pictures() {
    std::array<bool, patterns.size()> met{};
    Unlisted found;
    host::SEARCHREC r;
    // Regular files only, hidden or not: the mask lacks the folder and special-file bits.
    host::FINDFIRST(host::FEXPAND(".\\*"), host::HIDDEN, r);
    for (; host::DOSERROR == host::dos::found; host::FINDNEXT(r)) {
        const std::size_t k = kind_of(r.NAME);
        if (k == patterns.size()) continue;
        ++found.count;
        met[k] = true;
    }
    for (std::size_t k = 0; k < patterns.size(); ++k) {
        if (!met[k]) continue;
        if (!found.endings.empty()) found.endings += ", ";
        found.endings += patterns[k].substr(1);
    }
    return found;
}

} // namespace album
