#include "web/picturesize.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace web {

namespace {

// The little-endian number of size bytes at offset of bytes.
std::int64_t little(std::string_view bytes, std::size_t offset, std::size_t size) {
    std::uint32_t n = 0;
    for (std::size_t i = size; i-- > 0;)
        n = n << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return size == 4 ? static_cast<std::int32_t>(n) : static_cast<std::int64_t>(n);
}

PictureSize positive(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) return {};
    constexpr std::int64_t most = std::numeric_limits<int>::max();
    return {static_cast<int>(std::min(width, most)), static_cast<int>(std::min(height, most))};
}

} // namespace

PictureSize header_size(std::string_view bytes) {
    if (bytes.size() >= 10 && (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")))
        return positive(little(bytes, 6, 2), little(bytes, 8, 2));
    if (bytes.size() < 26 || !bytes.starts_with("BM")) return {};
    const std::int64_t header = little(bytes, 14, 4);
    // The oldest header holds 16-bit sizes; the later ones 32-bit, the height negative for
    // rows stored from the top.
    if (header == 12) return positive(little(bytes, 18, 2), little(bytes, 20, 2));
    if (header < 40) return {};
    return positive(little(bytes, 18, 4), std::llabs(little(bytes, 22, 4)));
}

} // namespace web
