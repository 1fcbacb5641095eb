// The caption file read for the web album: the title and, for each entry whose picture the
// check found, its caption as written, in UTF-8 whatever character set the file is in.
#pragma once

#include "album/run.h"

#include <string>
#include <vector>

namespace web {

/// An entry of the caption file that has a picture.
struct CaptionEntry {
    std::string picture; ///< the picture's name as spelt on disk
    std::string caption; ///< the caption as written, without the name: its lines, LF between
};

/// What the web album takes from the caption file.
struct AlbumCaptions {
    std::string title;                 ///< the title line, in UTF-8
    std::vector<CaptionEntry> entries; ///< in the file's order
    bool windows_1252 = false;         ///< the file is not UTF-8 and was read as Windows-1252
};

/// Reads run's caption file IFL, as the check bound it, again with the check's rules: entry i
/// (the i-th name line) is taken when pictures[i - 1] names its picture. When the file is not
/// well-formed UTF-8 throughout it is read as Windows-1252 and converted. A read failure
/// ends the program with status 2 after a complaint on standard error, as --check does.
AlbumCaptions read_album_captions(album::Run &run, const std::vector<std::string> &pictures);

} // namespace web
