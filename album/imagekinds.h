// The kinds of picture the listing takes, as the texts that name them say them: made from the
// one table of kinds (build::image_kinds).
#pragma once

#include <string>
#include <string_view>

namespace album {

/// The kinds' wildcard patterns ("*.jpg") when as_patterns is true, else their endings
/// (".jpg"), named in a sentence in the listing's order: "*.jpg, *.gif and *.bmp", with
/// word ("and", "or") between the last two. No error.
std::string kinds_named(bool as_patterns, std::string_view word);

/// The wildcard pattern of the kind with this ending: "*.jpg" for ".jpg". No error.
std::string kind_pattern(std::string_view ending);

} // namespace album
