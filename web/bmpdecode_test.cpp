/*
 * Checks decode_bmp and bmp_extent against BMP files built in memory, so the tests need no picture
 * files. Bmp describes a file by its fields and bytes() lays it out, with le and bgr0 giving the
 * little-endian numbers and four-byte colours. One table holds forms that decode to known pixels,
 * another holds files refused with a known reason, and the last test checks how many bytes
 * bmp_extent asks for.
 */
#include "web/bmpdecode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The lowest byte comes first and whatever lies above the count asked for is dropped: le(0x7C00,
// 2) gives the bytes 00 7C. With a count of 4 it also makes a whole padded row, as le(0x40, 4)
// does for two 1-bit pixels.
std::string le(std::uint32_t n, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i, n >>= 8)
        s += static_cast<char>(n & 0xFF);
    return s;
}

// A BMP of the given header size (40 or more), bits, compression and rows; extra goes between
// the header and the rows (masks, a palette). offset and used, when not 0, replace what the
// file would say.
struct Bmp {
    // bytes() makes the header exactly this long: 12 cuts short the forty bytes it writes, 124
    // fills up with zeros after header_tail.
    std::uint32_t header = 40;
    std::int32_t width = 2;
    // Negative when the rows are stored from the top; the cast to unsigned in bytes() keeps the
    // sign's bit pattern.
    std::int32_t height = 2;
    std::uint32_t bits = 24;
    std::uint32_t compression = 0;
    // The palette's number of colours as the header gives it; 0 means as many as the bits allow,
    // so 2 for 1 bit.
    std::uint32_t used = 0;
    std::string extra = {};
    // Written as given, so each case pads its own rows: two pixels of 24 bits take 6 bytes and 2
    // of padding.
    std::string rows = {};
    std::uint32_t offset = 0;
    std::string header_tail = {}; // bytes of a longer header after the first 40

    std::string bytes() const {
        // Where the rows really start. With a 40-byte header and three masks in extra that is 14 +
        // 40 + 12 = 66.
        const std::uint32_t start = 14 + header + static_cast<std::uint32_t>(extra.size());
        std::string info = le(header, 4) + le(static_cast<std::uint32_t>(width), 4) +
                           le(static_cast<std::uint32_t>(height), 4) + le(1, 2) + le(bits, 2) +
                           le(compression, 4) + le(static_cast<std::uint32_t>(rows.size()), 4) +
                           le(2835, 4) + le(2835, 4) + le(used, 4) + le(0, 4);
        // The fields above fill 40 bytes, so this lands at byte 54 of the file, where the decoder
        // looks for the masks. With a 40-byte header extra lands there instead.
        info += header_tail;
        info.resize(header, '\0');
        return "BM" + le(start + static_cast<std::uint32_t>(rows.size()), 4) + le(0, 4) +
               le(offset != 0 ? offset : start, 4) + info + extra + rows;
    }
};

// Blue comes first and a zero last, as in a palette entry or an uncompressed 32-bit pixel. The
// braced list keeps the zero byte, which a plain C string would lose.
std::string bgr0(int b, int g, int r) {
    return {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), '\0'};
}

// The iterators cannot turn into bytes, so the braces choose the vector's range constructor and
// each int is narrowed to a byte.
std::vector<unsigned char> rgb(std::initializer_list<int> values) {
    return {values.begin(), values.end()};
}

TEST(BmpDecode, ReadsEachCommonForm) {
    // Red, green, blue, in the order the decoder reads them. Under the red mask the pixel 0x8000
    // holds 16 of at most 31, and (16 * 255 + 15) / 31 gives the 132 expected below.
    const std::string masks565 = le(0xF800, 4) + le(0x07E0, 4) + le(0x001F, 4);
    // A case names only the fields that differ from Bmp's defaults, and has to name them in the
    // order Bmp declares them.
    const struct {
        std::string what;
        Bmp bmp;
        int bands;
        std::vector<unsigned char> pixels; // from the top left
    } cases[] = {
        // Rows from the bottom, each padded to four bytes.
        {"24 bits from the bottom",
         {.rows = std::string("\x01\x02\x03\x04\x05\x06\0\0\x07\x08\x09\x0A\x0B\x0C\0\0", 16)},
         3,
         rgb({9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4})},
        {"24 bits from the top",
         {.height = -2,
          .rows = std::string("\x01\x02\x03\x04\x05\x06\0\0\x07\x08\x09\x0A\x0B\x0C\0\0", 16)},
         3,
         rgb({3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10})},
        // A palette of two, one bit a pixel, the top bit first; an index past a short
        // palette is black.
        {"1 bit",
         {.height = 1, .bits = 1, .extra = bgr0(0, 0, 0) + bgr0(255, 128, 0), .rows = le(0x40, 4)},
         3,
         rgb({0, 0, 0, 0, 128, 255})},
        {"4 bits, index past the palette",
         {.height = 1, .bits = 4, .used = 1, .extra = bgr0(10, 20, 30), .rows = le(0x05, 4)},
         3,
         rgb({30, 20, 10, 0, 0, 0})},
        {"8 bits",
         {.width = 1,
          .height = 1,
          .bits = 8,
          .used = 3,
          .extra = bgr0(1, 1, 1) + bgr0(2, 2, 2) + bgr0(3, 4, 5),
          .rows = le(2, 4)},
         3,
         rgb({5, 4, 3})},
        // Five bits each when there are no masks; 5-6-5 with them.
        {"16 bits",
         {.height = 1, .bits = 16, .rows = le(0x7C00, 2) + le(0x001F, 2)},
         3,
         rgb({255, 0, 0, 0, 0, 255})},
        {"16 bits with masks",
         {.height = 1,
          .bits = 16,
          .compression = 3,
          .extra = masks565,
          .rows = le(0x07E0, 2) + le(0x8000, 2)},
         3,
         rgb({0, 255, 0, 132, 0, 0})},
        // A component of more than 24 bits is scaled without overflow.
        {"32 bits with a wide mask",
         {.height = 1,
          .bits = 32,
          .compression = 3,
          .extra = le(0xFFFFFFF0, 4) + le(0x0C, 4) + le(0x03, 4),
          .rows = le(0xFFFFFFF0, 4) + le(0x8000000F, 4)},
         3,
         rgb({255, 0, 0, 128, 255, 255})},
        // A fourth byte of 0 throughout is no alpha; one that varies is.
        {"32 bits, alpha unused",
         {.height = 1, .bits = 32, .rows = bgr0(1, 2, 3) + bgr0(4, 5, 6)},
         3,
         rgb({3, 2, 1, 6, 5, 4})},
        {"32 bits with alpha",
         {.height = 1, .bits = 32, .rows = le(0xFF030201, 4) + le(0x80060504, 4)},
         4,
         rgb({3, 2, 1, 255, 6, 5, 4, 128})},
        {"V5, 32 bits with an alpha mask",
         {.header = 124,
          .height = 1,
          .bits = 32,
          .compression = 3,
          .rows = le(0xFF0000FF, 4) + le(0x00FF0000, 4),
          .header_tail =
              le(0x00FF0000, 4) + le(0x0000FF00, 4) + le(0x000000FF, 4) + le(0xFF000000, 4)},
         4,
         rgb({0, 0, 255, 255, 255, 0, 0, 0})},
    };
    // The cases share these checks, so each passes its what along to tell which one failed.
    for (const auto &c : cases) {
        web::BmpImage image;
        EXPECT_EQ(web::decode_bmp(c.bmp.bytes(), image), "") << c.what;
        EXPECT_EQ(image.bands, c.bands) << c.what;
        EXPECT_EQ(image.pixels, c.pixels) << c.what;
    }
}

// Headers that lie are found out before a byte beyond the file is read; forms not read say
// which they are.
TEST(BmpDecode, LeavesOutWhatItCannotTrust) {
    // One padded row of the default picture, which needs two: a case that must get past the length
    // check gives it twice.
    const std::string row2 = std::string(8, '\x11');
    const struct {
        std::string what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"not a BMP", "GIF89a", "not a BMP picture"},
        {"file header only", "BM" + std::string(12, '\0'), "a BMP cut short"},
        {"rows cut short", Bmp{.rows = row2 + "\x11"}.bytes(), "a BMP cut short"},
        {"offset beyond the file", Bmp{.rows = row2 + row2, .offset = 4000}.bytes(),
         "a BMP cut short"},
        {"offset inside the header", Bmp{.rows = row2 + row2, .offset = 20}.bytes(),
         "a damaged BMP header"},
        {"palette past the rows' start",
         Bmp{.height = 1, .bits = 8, .used = 200, .extra = bgr0(1, 1, 1), .rows = le(0, 4)}.bytes(),
         "a damaged BMP header"},
        {"huge palette", Bmp{.height = 1, .bits = 8, .used = 0x40000000, .rows = le(0, 4)}.bytes(),
         "a BMP with a palette of 1073741824 colours for 8 bits"},
        {"lying size", Bmp{.width = 30000, .height = 30000, .rows = row2}.bytes(),
         "30000 by 30000 pixels, more than 100 megapixels"},
        {"no width", Bmp{.width = 0, .rows = row2}.bytes(), "a BMP of 0 by 2 pixels"},
        {"tallest negative height", Bmp{.height = INT32_MIN, .rows = row2}.bytes(),
         "a BMP of 2 by -2147483648 pixels"},
        {"OS/2 header", Bmp{.header = 12}.bytes().substr(0, 30),
         "a BMP with an OS/2 header, not read"},
        {"unknown header", Bmp{.header = 64}.bytes(), "a BMP with a header of 64 bytes, not read"},
        {"RLE8", Bmp{.bits = 8, .compression = 1}.bytes(), "a BMP compressed by RLE8, not read"},
        {"2 bits", Bmp{.bits = 2, .rows = row2}.bytes(), "a BMP of 2 bits a pixel, not read"},
        {"overlapping masks",
         Bmp{.bits = 16,
             .compression = 3,
             .extra = le(0xFF00, 4) + le(0x0FF0, 4) + le(0xF, 4),
             .rows = row2}
             .bytes(),
         "a BMP with bad bit masks"},
        {"mask of two runs",
         Bmp{.bits = 16,
             .compression = 3,
             .extra = le(0xC003, 4) + le(0x0FF0, 4) + le(0x3000, 4),
             .rows = row2}
             .bytes(),
         "a BMP with bad bit masks"},
        {"mask beyond 16 bits",
         Bmp{.bits = 16,
             .compression = 3,
             .extra = le(0xF0000, 4) + le(0x0FF0, 4) + le(0xF, 4),
             .rows = row2}
             .bytes(),
         "a BMP with bad bit masks"},
    };
    for (const auto &c : cases) {
        web::BmpImage image;
        // The whole reason is compared, which also pins the order of the decoder's checks: the
        // huge palette is refused for its count before the rows' offset is looked at.
        EXPECT_EQ(web::decode_bmp(c.bytes, image), c.reason) << c.what;
        // A refused file must leave out as it was, here without pixels.
        EXPECT_TRUE(image.pixels.empty()) << c.what;
    }
}

// The extent is what the rows need, whatever the file's own length: a reader stops there.
TEST(BmpDecode, ExtentEndsAtTheLastRow) {
    // 14 + 40 + 16 = 70 bytes of picture, then 8 that belong to no row.
    const std::string bytes = Bmp{.rows = std::string(16, '\0')}.bytes() + "trailing";
    std::size_t needed = 0;
    EXPECT_EQ(web::bmp_extent(bytes.substr(0, web::bmp_head_bytes), needed), "");
    EXPECT_EQ(needed, bytes.size() - 8);
    // No rows are present here, yet this succeeds: bmp_extent goes by the headers alone and leaves
    // the comparison with the real length to decode_bmp.
    EXPECT_EQ(web::bmp_extent(Bmp{.offset = 4000}.bytes(), needed), "");
    // Two rows of 8 bytes from the offset the header claims.
    EXPECT_EQ(needed, 4000U + 16);
}

} // namespace
