// The pages of a web album: ten pictures a page, for today's browsers on a phone and a
// desktop, and a closing contents page of every picture's thumbnail.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace web {

/// A picture as the pages show it.
struct AlbumPicture {
    std::string name;    ///< the web copy's file name, as spelt on disk
    std::string caption; ///< the caption as written (the author's HTML), UTF-8, without the name
    int width = 0;       ///< the copy's size in pixels, 0 when not known
    int height = 0;
    std::string thumb;   ///< the file the contents page shows for it: thumbs/NAME, or the copy
    int thumb_width = 0; ///< that file's size in pixels
    int thumb_height = 0;
};

/// What the pages are made of.
struct Album {
    std::string title; ///< the caption file's title line, UTF-8 (the author's HTML)
    std::string base;  ///< the page names' base: the root's last component, <= 12 bytes
    std::vector<AlbumPicture> pictures; ///< in the caption file's order
    std::string locale_language;        ///< the run's locale as a language tag (fr-FR), or empty
};

/// Pictures on a page before the contents page.
inline constexpr std::size_t pictures_per_page = 10;

/// The number of pages of an album of this many pictures: those of the pictures, then the
/// contents page. No error.
std::size_t pages_for(std::size_t pictures);

/// The number of pages of album (pages_for). No error.
std::size_t page_count(const Album &album);

/// The HTML of page n (1 .. page_count), the last being the contents page. No error.
std::string album_page(const Album &album, std::size_t n);

/// The language tag of a locale name as LC_ALL or LANG gives it: fr_FR.UTF-8@euro is
/// fr-FR, de is de; empty for C, POSIX, an empty name and one that is not a language.
/// No error.
std::string language_tag(std::string_view locale);

/// The language that a title line says it is in: the lang attribute of the tag that opens
/// it, as in <span lang="fr">, when that is a well-formed language tag; else empty.
/// No error.
std::string title_language(std::string_view title);

/// text with its tags removed and its runs of white space made one blank, as an alt text
/// or a page title shows it: the entities stay as written, a stray < or > and a " are
/// written as entities. No error.
std::string plain_text(const std::string &html);

} // namespace web
