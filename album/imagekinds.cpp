#include "album/imagekinds.h"

#include "buildsettings.h"
#include "host/base/wildmatch.h"

#include <algorithm>
#include <array>

namespace album {

namespace {

constexpr auto &kinds = build::image_kinds;

// The listed ones among them are the table's; the others are what a user may wonder about
// when a picture is not in the album.
constexpr std::array<KnownEnding, 13> known{{
    {".jpg", "JPEG"},
    {".jpeg", "JPEG"},
    {".jpe", "JPEG"},
    {".gif", "GIF"},
    {".bmp", "BMP"},
    {".png", "PNG"},
    {".webp", "WebP"},
    {".tif", "TIFF"},
    {".tiff", "TIFF"},
    {".heic", "HEIF"},
    {".heif", "HEIF"},
    {".avif", "AVIF"},
    {".jxl", "JPEG XL"},
}};

const build::ImageKind *listed_kind_of(std::string_view name) {
    const auto at = std::find_if(kinds.begin(), kinds.end(), [name](const build::ImageKind &k) {
        return host::has_ending(name, k.ending);
    });
    return at == kinds.end() ? nullptr : &*at;
}

bool taken(std::string_view ending) {
    return std::any_of(kinds.begin(), kinds.end(),
                       [ending](const build::ImageKind &k) { return k.ending == ending; });
}

// The known ending that the listing does not take in which name ends, or null.
const KnownEnding *unlisted_of(std::string_view name) {
    const auto at = std::find_if(known.begin(), known.end(), [name](const KnownEnding &e) {
        return !taken(e.ending) && name.size() > e.ending.size() &&
               host::has_ending(name, e.ending);
    });
    return at == known.end() ? nullptr : &*at;
}

} // namespace

std::span<const KnownEnding> known_endings() {
    return known;
}

std::string_view kind_of(std::string_view name) {
    const build::ImageKind *kind = listed_kind_of(name);
    return kind == nullptr ? std::string_view{} : kind->format;
}

bool listed_kind(std::string_view name) {
    return listed_kind_of(name) != nullptr;
}

std::string_view unlisted_ending(std::string_view name) {
    const KnownEnding *e = unlisted_of(name);
    return e == nullptr ? std::string_view{} : e->ending;
}

std::string with_listed_ending(std::string_view name) {
    std::string s(name);
    const KnownEnding *e = unlisted_of(name);
    if (e == nullptr) return s;
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [e](const build::ImageKind &k) {
        return k.format == e->format;
    });
    if (kind != kinds.end()) s.replace(s.size() - e->ending.size(), e->ending.size(), kind->ending);
    return s;
}

// The texts are built by appending: GCC 12 sees an overlapping copy in operator+ of a short
// literal and a string where none can happen (a known false -Wrestrict).
std::string kind_pattern(std::string_view ending) {
    std::string pattern(1, '*');
    pattern.append(ending);
    return pattern;
}

std::string kinds_named(bool as_patterns, std::string_view word) {
    std::string text;
    const std::size_t count = kinds.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0 && k + 1 == count) {
            text.append(1, ' ').append(word).append(1, ' ');
        } else if (k > 0) {
            text.append(", ");
        }
        const std::string_view ending = kinds[k].ending;
        text.append(as_patterns ? kind_pattern(ending) : std::string(ending));
    }
    return text;
}

} // namespace album
