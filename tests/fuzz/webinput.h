// The web album that a fuzz input stands for, shared by the fuzz target of the pages and the
// test that has tidy read pages of inputs it found: a byte choosing the page, a byte of
// flags, then the title, the page names' base and a name and a caption for each picture,
// split at NUL bytes.
#pragma once

#include "host/base/utf8char.h"
#include "web/webpages.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace fuzz_input {

/// Pictures at most: two pages of them and the contents page.
inline constexpr std::size_t most_pictures = 12;

/// An album and the page of it that an input asks for.
struct WebInput {
    web::Album album;
    std::size_t page = 1; ///< 1 .. page_count(album)
};

/// The next field of text, up to a NUL byte or its end; the field and its NUL are taken
/// from text.
inline std::string next_field(std::string_view &text) {
    const std::size_t end = std::min(text.find('\0'), text.size());
    std::string field(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    return field;
}

/// The album of bytes: each picture's flag says whether its thumbnail is thumbs/NAME or
/// the copy itself, and the flags' first bit whether the sizes are known.
inline WebInput web_input(std::string_view bytes) {
    WebInput in;
    if (bytes.size() < 2) return in;
    const auto choice = static_cast<unsigned char>(bytes[0]);
    const auto flags = static_cast<unsigned char>(bytes[1]);
    bytes.remove_prefix(2);
    in.album.title = next_field(bytes);
    // As the program makes it: at most 12 bytes, cut between characters.
    const std::string base = next_field(bytes);
    in.album.base = std::string(host::utf8_prefix(base, 12));
    const int size = (flags & 1) != 0 ? 1 : 0;
    while (!bytes.empty() && in.album.pictures.size() < most_pictures) {
        web::AlbumPicture p;
        p.name = next_field(bytes);
        p.caption = next_field(bytes);
        const bool thumb = (flags >> (in.album.pictures.size() % 7 + 1) & 1) != 0;
        p.thumb = thumb ? "thumbs/" + p.name : p.name;
        p.width = 1013 * size;
        p.height = 760 * size;
        p.thumb_width = 427 * size;
        p.thumb_height = 320 * size;
        in.album.pictures.push_back(std::move(p));
    }
    in.page = choice % web::page_count(in.album) + 1;
    return in;
}

} // namespace fuzz_input
