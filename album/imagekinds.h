// The kinds of picture: the one table of those the listing takes (build::image_kinds, each
// with its ending and format), the endings of pictures it does not take, and the texts that
// name them.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace album {

/// A picture ending that cameras, telephones and editors write, and its format.
struct KnownEnding {
    std::string_view ending; ///< lower case, with its dot (".jpeg")
    std::string_view format; ///< the format of such a file ("JPEG")
};

/// Every picture ending the program knows, those the listing takes among them, in the order
/// the texts name them. No error.
std::span<const KnownEnding> known_endings();

/// The format ("JPEG", "GIF", "BMP") of the kind of picture that the listing takes a file
/// of this name as: name matches the kind's pattern ("*.jpg"), letters without regard to
/// ASCII case; empty when the listing takes no file of this name. No error.
std::string_view kind_of(std::string_view name);

/// True when the listing takes a file of this name (kind_of is not empty). No error.
bool listed_kind(std::string_view name);

/// The ending, lower case and with its dot, of a known picture ending that the listing does
/// not take (".jpeg", ".png", ...) when name, longer than it, ends in it without regard to
/// ASCII case; empty otherwise. No error.
std::string_view unlisted_ending(std::string_view name);

/// name with an unlisted ending of a format that the listing takes (".jpeg", ".JPE" of
/// JPEG) put in place of the listed ending of that format (".jpg"); any other name as it
/// is. No error.
std::string with_listed_ending(std::string_view name);

/// The kinds' wildcard patterns ("*.jpg") when as_patterns is true, else their endings
/// (".jpg"), named in a sentence in the listing's order: "*.jpg, *.gif and *.bmp", with
/// word ("and", "or") between the last two. No error.
std::string kinds_named(bool as_patterns, std::string_view word);

/// The wildcard pattern of the kind with this ending: "*.jpg" for ".jpg". No error.
std::string kind_pattern(std::string_view ending);

} // namespace album
