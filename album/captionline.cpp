/*
 * Classifies stripped caption lines with one number of state: classify_line judges a line by the
 * state before it, next_ll then gives the state for the following line.
 */
#include "album/captionline.h"

namespace album {

LineKind classify_line(std::int16_t ll, const host::STRING &line) {
    const bool empty = line.LENGTH() == 0;
    if (ll < 0) return empty ? LineKind::skipped : LineKind::name;
    if (ll == 0) return empty ? LineKind::blank : LineKind::name;
    return empty ? LineKind::blank : LineKind::continuation;
}

std::int16_t next_ll(std::int16_t ll, LineKind kind, const host::STRING &line) {
    switch (kind) {
    case LineKind::skipped:
        return ll;
    case LineKind::blank:
        return 0;
    default:
        return static_cast<std::int16_t>(line.LENGTH());
    }
}

std::string_view image_name(const host::STRING &line) {
    const std::string_view text(line);
    // With no blank, find gives npos and substr takes the whole line.
    return text.substr(0, text.find(' '));
}

} // namespace album
