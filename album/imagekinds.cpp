#include "album/imagekinds.h"

#include "buildsettings.h"

namespace album {

// The texts are built by appending: GCC 12 sees an overlapping copy in operator+ of a short
// literal and a string where none can happen (a known false -Wrestrict).
std::string kind_pattern(std::string_view ending) {
    std::string pattern(1, '*');
    pattern.append(ending);
    return pattern;
}

std::string kinds_named(bool as_patterns, std::string_view word) {
    std::string text;
    const std::size_t count = build::image_kinds.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0 && k + 1 == count) {
            text.append(1, ' ').append(word).append(1, ' ');
        } else if (k > 0) {
            text.append(", ");
        }
        const std::string_view ending = build::image_kinds[k].ending;
        text.append(as_patterns ? kind_pattern(ending) : std::string(ending));
    }
    return text;
}

} // namespace album
