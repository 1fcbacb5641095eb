// Pictures of the kinds that the listing does not take (.jpeg, .png, ...), which --init and
// --check name so that a user does not wonder where they went.
#pragma once

#include <string>
#include <vector>

namespace album {

/// The files of the current folder whose names end in an unlisted ending (unlisted_ending).
struct Unlisted {
    int count = 0;       // how many
    std::string endings; // their endings, each once, in the order of known_endings, ", " between
    std::vector<std::string> names; // their names as spelt, in the folder's order
};

/// Searches the current folder for those files (folders and special files passed over). A
/// folder that cannot be searched gives what was found before the failure. No error.
Unlisted unlisted_pictures();

/// The line that names them for the caption file of the name file (shown printable), with its
/// line end: "trip.txt: 2 pictures not listed: .jpeg, .png; only .jpg, .gif and .bmp files
/// are"; empty when there are none. No error.
std::string unlisted_line(const std::string &file, const Unlisted &found);

} // namespace album
