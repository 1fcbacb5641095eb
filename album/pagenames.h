// The names of an album's pages, the same for the pages beside the pictures and the web
// album's: a base made from the root, then the page's number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace album {

/// The longest base of the page names, in bytes.
inline constexpr std::size_t page_base_bytes = 12;

/// The base of the page names of root: its last component, since the pages are written
/// where the album is made whatever folder the caption file lies in, cut to page_base_bytes
/// whole UTF-8 characters; a root that ends in "/" gives the empty base, as an empty root
/// does. No error.
std::string page_base(std::string_view root);

/// The name of page n (from 1) of the album with this base: the base and ".htm" for the
/// first, the base, n in decimal and ".htm" for every other. No error.
std::string page_name(std::string_view base, long long n);

} // namespace album
