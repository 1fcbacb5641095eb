// The web album folder's own index page: the address of the folder shows its albums.
#pragma once

#include "web/manifest.h"

#include <string>
#include <string_view>

namespace web {

/// The index page's name in the album's folder.
inline constexpr std::string_view index_name = "index.html";

/// The HTML of the index page: a link to the first page of every album of manifest, in the
/// manifest's order, by its title as text with its first thumbnail; lang is the page's
/// language tag (fr-FR), or empty. No error.
std::string index_page(const Manifest &manifest, const std::string &lang);

} // namespace web
