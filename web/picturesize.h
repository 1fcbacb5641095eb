// The size in pixels of a GIF or BMP, read from its header, for the pages' width and
// height: these pictures are copied as they are, never decoded.
#pragma once

#include <string>
#include <string_view>

namespace web {

/// A picture's width and height in pixels.
struct PictureSize {
    int width = 0;  ///< pixels, 0 when not known
    int height = 0; ///< pixels, 0 when not known
};

/// The most pixels a picture may have to be published: more than any camera makes, and
/// far below what a planted header could claim.
inline constexpr long long pixel_limit = 100'000'000;

/// Why a picture of width by height pixels is not published ("30000 by 30000 pixels, more
/// than 100 megapixels"); empty when it is within pixel_limit. No error.
inline std::string too_many_pixels(long long width, long long height) {
    if (width * height <= pixel_limit) return {};
    return std::to_string(width) + " by " + std::to_string(height) + " pixels, more than " +
           std::to_string(pixel_limit / 1'000'000) + " megapixels";
}

/// The size that the header of the GIF or BMP file bytes gives; 0 by 0 when bytes begin
/// with no header of either that gives a positive size; a side beyond an int is given as the
/// largest int. No error.
PictureSize header_size(std::string_view bytes);

} // namespace web
