// The BMP decoder on arbitrary bytes: it reads none outside them (the sanitizers watch), and
// what it decodes agrees with what its headers' extent said and holds exactly its pixels.
#include "web/bmpdecode.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    web::BmpImage image;
    const std::string why = web::decode_bmp(bytes, image);
    std::size_t needed = 0;
    const std::string extent = web::bmp_extent(bytes.substr(0, web::bmp_head_bytes), needed);
    if (why.empty()) {
        if (!extent.empty() || needed > size) std::abort();
        if (image.bands != 3 && image.bands != 4) std::abort();
        if (image.pixels.size() != static_cast<std::size_t>(image.width) *
                                       static_cast<std::size_t>(image.height) *
                                       static_cast<std::size_t>(image.bands))
            std::abort();
    } else if (!image.pixels.empty()) {
        std::abort();
    }
    return 0;
}
