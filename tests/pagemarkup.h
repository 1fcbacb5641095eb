// How the album pages write an item, for every test that reads pages: one place to change
// when the markup of an item changes.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

/// The start of an item's image line, up to its source.
inline constexpr std::string_view item_start = "<LI><IMG Height=380 align=top SRC=\"";

/// An item's first two lines: the image with the source as written, then the name line.
inline std::string item(std::string_view source, std::string_view name_line) {
    return std::string(item_start) + "\r\n" + std::string(source) + "\"><BR>" +
           std::string(name_line) + "\r\n";
}

/// The line that closes an item.
inline constexpr std::string_view item_end = "<BR><BR></LI>\r\n";

/// A regular expression that finds each item's source as written, its first group.
inline const std::string item_source_pattern = std::string(item_start) + "\r\n([^\r\n]*)\"><BR>";

} // namespace testing_support
