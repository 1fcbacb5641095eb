// The manifest of a web album: the files the program made in the album's folder and what
// each came from, so that a rerun keeps what is still current and removes only its own.
#pragma once

#include "host/posix/outputfolder.h"

#include <string>
#include <string_view>
#include <vector>

namespace web {

/// The manifest's name in the album's folder.
inline constexpr std::string_view manifest_name = ".snapleaf-web";

/// One file the program made.
struct MadeFile {
    std::string file;           ///< its name in the album's folder: a page, a copy or thumbs/NAME
    std::string source;         ///< what it came from: the picture, or the caption file for a page
    host::FileStamp stamp = {}; ///< the picture's size and time when the copy was made
    int width = 0;              ///< the copy's size in pixels, 0 when not known
    int height = 0;
};

/// The manifest's text for files: a first line naming the format, then a line per file of
/// tab-separated fields, the names escaped as in a link. No error.
std::string manifest_text(const std::vector<MadeFile> &files);

/// The files a manifest's text lists. A line that does not read as one, or that names
/// anything but a file of the album's folder or of its thumbs folder, is passed over, so
/// that no manifest can have a file outside them removed. No error.
std::vector<MadeFile> parse_manifest(std::string_view text);

} // namespace web
