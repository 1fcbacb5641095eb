// The manifest of a web album's folder: for each album in it, the files the program made
// and what each came from, so that a rerun keeps what is still current and removes only
// what no album lists any more. It is written before the files it names are made, so that
// a run stopped at any point leaves every file of its making listed.
#pragma once

#include "host/posix/outputfolder.h"

#include <string>
#include <string_view>
#include <vector>

namespace web {

/// The manifest's name in the album's folder.
inline constexpr std::string_view manifest_name = ".snapleaf-web";

/// The size a file made but not yet finished is listed with: no picture has it, so such a
/// file is never taken as current.
inline constexpr long long unfinished = -1;

/// One file the program made.
struct MadeFile {
    std::string file;           ///< its name in the album's folder: a page, a copy or thumbs/NAME
    std::string source;         ///< what it came from: the picture, or the caption file for a page
    host::FileStamp stamp = {}; ///< the picture's stamp when the copy was made
    long long copy_size = 0;    ///< the copy's own size in bytes when made
    host::FileTime copy_mtime = {}; ///< the copy's own time when made: the picture's, as the folder
                                    ///< holds it (exFAT keeps whole seconds or less)
    int width = 0;                  ///< the copy's size in pixels, 0 when not known
    int height = 0;
    /// All alike. No error.
    bool operator==(const MadeFile &) const = default;
};

/// One album of the folder: what its owner made there and how the folder's index shows it.
struct AlbumListing {
    std::string base;       ///< the album's page base (its root's last component); its key
    std::string title;      ///< the caption file's title line (the author's HTML)
    std::string first_page; ///< the album's first page
    std::string thumb;      ///< the first picture's thumbnail, empty when it has none
    int thumb_width = 0;    ///< that thumbnail's size in pixels, 0 when not known
    int thumb_height = 0;
    std::vector<MadeFile> files; ///< every file the album's runs made and still list
};

/// Every album of a folder, by base.
struct Manifest {
    std::vector<AlbumListing> albums; ///< sorted by base, each base once
};

/// The manifest's text: a first line naming the format, then a line per album and a line
/// per file of tab-separated fields, the names escaped as in a link. No error.
std::string manifest_text(const Manifest &manifest);

/// The albums a manifest's text lists. A line that does not read as one, or that names
/// anything but a file of the album's folder or of its thumbs folder, is passed over, so
/// that no manifest can have a file outside them removed. The files of the earlier format,
/// which knew one album only, are listed under the base "" for the next run to take over.
/// No error.
Manifest parse_manifest(std::string_view text);

/// The album of base in manifest, added (in its place by base) when missing. No error.
AlbumListing &album_of(Manifest &manifest, const std::string &base);

/// True when an album of manifest other than base lists file. No error.
bool listed_elsewhere(const Manifest &manifest, const std::string &base, const std::string &file);

} // namespace web
