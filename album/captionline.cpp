#include "album/captionline.h"

namespace album {

LINEKIND CLASSIFY(std::int16_t ll, const host::STRING &line) {
    const bool empty = line.LENGTH() == 0;
    if (ll < 0) return empty ? LINEKIND::SKIPPED : LINEKIND::NAME;
    if (ll == 0) return empty ? LINEKIND::BLANK : LINEKIND::NAME;
    return empty ? LINEKIND::BLANK : LINEKIND::CONTINUATION;
}

std::int16_t NEXTLL(std::int16_t ll, LINEKIND kind, const host::STRING &line) {
    switch (kind) {
    case LINEKIND::SKIPPED:
        return ll;
    case LINEKIND::BLANK:
        return 0;
    default:
        return static_cast<std::int16_t>(line.LENGTH());
    }
}

host::STRING IMAGENAME(const host::STRING &line) {
    const int i = host::POS(' ', line);
    return i == 0 ? line : host::COPY(line, 1, i - 1);
}

} // namespace album
