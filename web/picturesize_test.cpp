/*
 * Builds GIF and BMP headers byte by byte and checks the size header_size reads from them; cut,
 * zero-wide or foreign bytes must give 0 by 0.
 */
#include "web/picturesize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Lowest byte first, whatever the machine's own order: le(640, 2) gives 0x80, 0x02.
std::string le(unsigned n, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i, n >>= 8)
        s += static_cast<char>(n & 0xFF);
    return s;
}

// The 14 bytes ahead of header put sizes at offset 18; the zeros after them carry even a 12-byte
// header's four size bytes past the 26 bytes header_size requires.
std::string bmp(unsigned header, const std::string &sizes) {
    return "BM" + le(0, 4) + le(0, 4) + le(54, 4) + le(header, 4) + sizes + std::string(30, '\0');
}

TEST(PictureSize, ReadsGifAndEachBmpHeader) {
    // The height 0x80000000 is read as -2147483648, whose magnitude is one more than an int holds,
    // so the clamped 2147483647 is expected.
    const struct {
        std::string what, bytes;
        int width, height;
    } cases[] = {
        {.what = "gif89a",
         .bytes = "GIF89a" + le(640, 2) + le(480, 2) + "....",
         .width = 640,
         .height = 480},
        {.what = "gif87a",
         .bytes = "GIF87a" + le(1, 2) + le(65535, 2),
         .width = 1,
         .height = 65535},
        {.what = "bmp", .bytes = bmp(40, le(800, 4) + le(600, 4)), .width = 800, .height = 600},
        {.what = "bmp from the top",
         .bytes = bmp(124, le(800, 4) + le(static_cast<unsigned>(-600), 4)),
         .width = 800,
         .height = 600},
        {.what = "os/2 bmp",
         .bytes = bmp(12, le(320, 2) + le(200, 2)),
         .width = 320,
         .height = 200},
        {.what = "huge bmp",
         .bytes = bmp(40, le(30000, 4) + le(30000, 4)),
         .width = 30000,
         .height = 30000},
        {.what = "bmp beyond an int",
         .bytes = bmp(40, le(7, 4) + le(0x80000000U, 4)),
         .width = 7,
         .height = 2147483647},
        {.what = "zero wide gif",
         .bytes = "GIF89a" + le(0, 2) + le(480, 2),
         .width = 0,
         .height = 0},
        {.what = "cut gif", .bytes = "GIF89a" + le(640, 2), .width = 0, .height = 0},
        {.what = "cut bmp", .bytes = "BM" + le(0, 12) + le(40, 4), .width = 0, .height = 0},
        {.what = "jpeg",
         .bytes = "\xFF\xD8\xFF\xE0" + std::string(40, '\0'),
         .width = 0,
         .height = 0},
    };
    for (const auto &c : cases) {
        const web::PictureSize size = web::header_size(c.bytes);
        // A failed EXPECT lets the later rows still run, and what tells which row failed.
        EXPECT_EQ(size.width, c.width) << c.what;
        EXPECT_EQ(size.height, c.height) << c.what;
    }
}

} // namespace
