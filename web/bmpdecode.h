// A BMP picture decoded to plain pixels, for a web copy: libvips has no BMP loader that it
// trusts with what others wrote, so the forms that scanners, cameras and editors write are
// read here, strictly and within the bytes given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace web {

/// A BMP's pixels, rows from the top, each pixel bands bytes: red, green, blue, then alpha
/// when there are four.
struct BmpImage {
    int width = 0;  ///< pixels, 1 .. pixel_limit
    int height = 0; ///< pixels, 1 .. pixel_limit
    int bands = 3;  ///< 3, or 4 when the picture has a real alpha (not all 0 nor all 255)
    std::vector<unsigned char> pixels; ///< width * height * bands bytes
};

/// The most bytes that decoding the BMP beginning with head (its first bmp_head_bytes, or
/// the whole file when shorter) reads: to the end of its last row. Returns an empty text, or
/// why the picture is left out (the reasons of decode_bmp that its headers give); needed is
/// then 0.
std::string bmp_extent(std::string_view head, std::size_t &needed);

/// The bytes of a BMP's headers that bmp_extent reads.
inline constexpr std::size_t bmp_head_bytes = 14 + 124 + 12;

/// Decodes the BMP file bytes. The forms read: the headers of 40, 52, 56, 108 and 124 bytes
/// (BITMAPINFOHEADER, its two extensions, V4 and V5), uncompressed 1, 4 and 8 bits with a
/// palette and 16, 24 and 32 bits without, 16 and 32 bits with bit masks, rows from the bottom
/// or the top. Returns an empty text, or why the picture is left out: "not a BMP picture",
/// its size when it has more than pixel_limit (too_many_pixels), the form it is in when that
/// is not read ("a BMP compressed by RLE8, not read"), or what is wrong with it ("a BMP cut
/// short"); out is then unchanged. Never reads outside bytes.
std::string decode_bmp(std::string_view bytes, BmpImage &out);

} // namespace web
