#include "web/bmpdecode.h"

#include "web/picturesize.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace web {

namespace {

constexpr std::uint32_t uncompressed = 0; // BI_RGB
constexpr std::uint32_t bit_masks = 3;    // BI_BITFIELDS
constexpr std::size_t file_header = 14;
constexpr const char *cut_short = "a BMP cut short";
constexpr const char *damaged = "a damaged BMP header";

std::uint32_t u32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint32_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// One colour component held under a bit mask of a 16- or 32-bit pixel.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t most = 0; // the largest value under the mask

    // The component of pixel v on 0 .. 255, rounded.
    unsigned char of(std::uint32_t v) const {
        const std::uint64_t value = (v & mask) >> shift;
        return static_cast<unsigned char>((value * 255 + most / 2) / most);
    }
};

// A mask that gives a component: its bits in one run, within the pixel's bits.
bool channel(std::uint32_t mask, int bits, Channel &c) {
    if (mask == 0 || (bits < 32 && mask >> bits != 0)) return false;
    const int shift = std::countr_zero(mask);
    const std::uint32_t run = mask >> shift;
    if ((run & (run + 1)) != 0) return false; // not one run of ones
    c = {mask, shift, run};
    return true;
}

// What the headers say, checked against each other and against pixel_limit.
struct Layout {
    int width = 0;
    int height = 0;
    bool top_down = false;
    int bits = 0;
    bool masked = false;           // the pixels are read through masks
    std::array<Channel, 3> colour; // red, green, blue when masked
    Channel alpha;                 // none when its mask is 0
    bool alpha_byte = false;       // a 32-bit uncompressed pixel's fourth byte
    std::size_t palette = 0;       // where the palette starts
    std::size_t colours = 0;       // entries of the palette
    std::size_t pixels = 0;        // where the rows start
    std::size_t stride = 0;        // bytes a row, padded to four
    std::size_t end = 0;           // the end of the last row
};

std::string compression_reason(std::uint32_t compression) {
    switch (compression) {
    case 1:
        return "a BMP compressed by RLE8, not read";
    case 2:
        return "a BMP compressed by RLE4, not read";
    case 4:
        return "a BMP holding a JPEG, not read";
    case 5:
        return "a BMP holding a PNG, not read";
    case 6:
        return "a BMP with alpha bit fields, not read";
    default:
        return "a BMP compressed in an unknown way (" + std::to_string(compression) + ")";
    }
}

// Reads the headers among the first bytes of b into l; empty, or why the picture is left out.
std::string layout_of(std::string_view b, Layout &l) {
    if (!b.starts_with("BM")) return "not a BMP picture";
    if (b.size() < file_header + 4) return cut_short;
    const std::uint32_t header = u32(b, file_header);
    if (header == 12) return "a BMP with an OS/2 header, not read";
    if (header != 40 && header != 52 && header != 56 && header != 108 && header != 124)
        return "a BMP with a header of " + std::to_string(header) + " bytes, not read";
    if (b.size() < file_header + header) return cut_short;
    const auto width = static_cast<std::int32_t>(u32(b, 18));
    const auto height = static_cast<std::int32_t>(u32(b, 22));
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return "a BMP of " + std::to_string(width) + " by " + std::to_string(height) + " pixels";
    const std::int64_t rows = std::llabs(static_cast<std::int64_t>(height));
    if (std::string why = too_many_pixels(width, rows); !why.empty()) return why;
    if (u16(b, 26) != 1) return damaged;
    const int bits = static_cast<int>(u16(b, 28));
    const std::uint32_t compression = u32(b, 30);
    if (compression != uncompressed && compression != bit_masks)
        return compression_reason(compression);
    const bool masked = compression == bit_masks || bits == 16;
    const bool bits_read = compression == bit_masks ? bits == 16 || bits == 32
                                                    : bits == 1 || bits == 4 || bits == 8 ||
                                                          bits == 16 || bits == 24 || bits == 32;
    if (!bits_read) return "a BMP of " + std::to_string(bits) + " bits a pixel, not read";
    l.width = width;
    l.height = static_cast<int>(rows);
    l.top_down = height < 0;
    l.bits = bits;
    l.masked = masked;
    std::size_t headers_end = file_header + header;
    if (compression == bit_masks) {
        // The oldest header keeps its three masks after it; the later ones hold them, and
        // those of 56 bytes and more an alpha mask too.
        if (header == 40) {
            headers_end += 12;
            if (b.size() < headers_end) return cut_short;
        }
        for (std::size_t k = 0; k < 3; ++k)
            if (!channel(u32(b, 54 + 4 * k), bits, l.colour[k])) return "a BMP with bad bit masks";
        if (header >= 56 && u32(b, 66) != 0 && !channel(u32(b, 66), bits, l.alpha))
            return "a BMP with bad bit masks";
        const std::uint32_t all = l.colour[0].mask | l.colour[1].mask | l.colour[2].mask;
        if ((l.colour[0].mask & l.colour[1].mask) != 0 ||
            (l.colour[0].mask & l.colour[2].mask) != 0 ||
            (l.colour[1].mask & l.colour[2].mask) != 0 || (all & l.alpha.mask) != 0)
            return "a BMP with bad bit masks";
    } else if (bits == 16) {
        // Five bits each, the top bit unused.
        channel(0x7C00, 16, l.colour[0]);
        channel(0x03E0, 16, l.colour[1]);
        channel(0x001F, 16, l.colour[2]);
    }
    l.alpha_byte = compression == uncompressed && bits == 32;
    l.palette = headers_end;
    if (bits <= 8) {
        const std::uint32_t used = u32(b, 46);
        const std::uint32_t most = 1U << bits;
        if (used > most)
            return "a BMP with a palette of " + std::to_string(used) + " colours for " +
                   std::to_string(bits) + " bits";
        l.colours = used == 0 ? most : used;
        headers_end += 4 * l.colours;
    }
    l.pixels = u32(b, 10);
    if (l.pixels < headers_end) return damaged;
    l.stride = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
    l.end = l.pixels + l.stride * static_cast<std::size_t>(rows);
    return {};
}

// The pixel x of the row that starts at row: red, green, blue and alpha, alpha 255 where
// the picture has none.
std::array<unsigned char, 4> pixel_at(std::string_view b, const Layout &l, std::size_t row,
                                      std::size_t x) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(b[row + at]); };
    if (l.bits <= 8) {
        const std::size_t bit = x * static_cast<std::size_t>(l.bits);
        const unsigned index =
            (byte(bit / 8) >> (8 - l.bits - static_cast<int>(bit % 8))) & ((1U << l.bits) - 1);
        // A picture may use an index beyond its palette: black, as the other readers give.
        if (index >= l.colours) return {0, 0, 0, 255};
        const std::size_t entry = l.palette + 4 * std::size_t{index};
        return {static_cast<unsigned char>(b[entry + 2]), static_cast<unsigned char>(b[entry + 1]),
                static_cast<unsigned char>(b[entry]), 255};
    }
    if (l.masked) {
        const std::uint32_t v = l.bits == 16 ? u16(b, row + 2 * x) : u32(b, row + 4 * x);
        return {l.colour[0].of(v), l.colour[1].of(v), l.colour[2].of(v),
                l.alpha.mask == 0 ? static_cast<unsigned char>(255) : l.alpha.of(v)};
    }
    const std::size_t at = x * static_cast<std::size_t>(l.bits / 8);
    return {byte(at + 2), byte(at + 1), byte(at),
            l.alpha_byte ? byte(at + 3) : static_cast<unsigned char>(255)};
}

// The start of the row y from the top.
std::size_t row_start(const Layout &l, int y) {
    const auto stored = static_cast<std::size_t>(l.top_down ? y : l.height - 1 - y);
    return l.pixels + stored * l.stride;
}

// True when the alpha the pixels hold is real: neither all 0 (unused, as most writers leave
// it) nor all 255.
bool real_alpha(std::string_view b, const Layout &l) {
    if (!l.alpha_byte && l.alpha.mask == 0) return false;
    bool some_clear = false;
    bool some_set = false;
    for (int y = 0; y < l.height; ++y)
        for (std::size_t x = 0; x < static_cast<std::size_t>(l.width); ++x) {
            const unsigned char a = pixel_at(b, l, row_start(l, y), x)[3];
            some_clear = some_clear || a != 255;
            some_set = some_set || a != 0;
            if (some_clear && some_set) return true;
        }
    return false;
}

} // namespace

std::string bmp_extent(std::string_view head, std::size_t &needed) {
    needed = 0;
    Layout l;
    if (std::string why = layout_of(head, l); !why.empty()) return why;
    needed = l.end;
    return {};
}

std::string decode_bmp(std::string_view bytes, BmpImage &out) {
    Layout l;
    if (std::string why = layout_of(bytes, l); !why.empty()) return why;
    if (bytes.size() < l.end) return cut_short;
    BmpImage image;
    image.width = l.width;
    image.height = l.height;
    image.bands = real_alpha(bytes, l) ? 4 : 3;
    const auto bands = static_cast<std::size_t>(image.bands);
    const auto width = static_cast<std::size_t>(l.width);
    image.pixels.resize(width * static_cast<std::size_t>(l.height) * bands);
    unsigned char *to = image.pixels.data();
    for (int y = 0; y < l.height; ++y) {
        const std::size_t row = row_start(l, y);
        for (std::size_t x = 0; x < width; ++x, to += bands) {
            const std::array<unsigned char, 4> p = pixel_at(bytes, l, row, x);
            for (std::size_t k = 0; k < bands; ++k)
                to[k] = p[k];
        }
    }
    out = std::move(image);
    return {};
}

} // namespace web
