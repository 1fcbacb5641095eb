// How both passes read a caption file line: its kind, and the image it names.
#pragma once

#include "host/base/shortstr.h"

#include <cstdint>
#include <string_view>

namespace album {

/// What a stripped caption line is to the passes, by the classification of both.
enum class LineKind {
    skipped,     // empty at the start of an album page: nothing happens
    blank,       // empty: ends the entry, and closes an item in the album pass
    name,        // first line of an entry: the image name and the start of its caption
    continuation // more caption of the entry under way
};

/// The kind of a stripped line, given the state ll before it (-1 at an album page's
/// start, 0 after a blank line, else the previous line's length).
LineKind classify_line(std::int16_t ll, const host::STRING &line);

/// The state after a line of the given kind: -1 stays for a skipped line, 0 after a blank
/// line, the line's length otherwise.
std::int16_t next_ll(std::int16_t ll, LineKind kind, const host::STRING &line);

/// The image named by a stripped name line: the text before its first blank, or the whole
/// line when it holds no blank; as written, not upper-cased or cut. A view of line, valid
/// while line is unchanged.
std::string_view image_name(const host::STRING &line);

} // namespace album
