// Pictures of the kinds that the listing does not take (.jpeg, .png, ...), which --init and
// --check name so that a user does not wonder where they went.
#pragma once

#include <string>
#include <string_view>

namespace album {

/// The ending, lower-case and with its dot, of a picture kind that the listing does not take
/// (".jpeg", ".jpe", ".png", ".webp", ".tif", ".tiff", ".heic", ".heif", ".avif", ".jxl")
/// when name ends in it without regard to ASCII case; empty otherwise. No error.
std::string_view unlisted_ending(std::string_view name);

/// The files of the current folder whose names end in such an ending.
struct Unlisted {
    int count = 0;       // how many
    std::string endings; // their endings, each once, in the order above, joined by ", "
};

/// Searches the current folder for those files (folders and special files passed over). A
/// folder that cannot be searched gives what was found before the failure. No error.
Unlisted unlisted_pictures();

} // namespace album
