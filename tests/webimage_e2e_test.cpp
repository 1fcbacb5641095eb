// What snapleaf --web makes of the bytes it is given: only a JPEG reaches the decoder, a
// picture too large is left out before it is decoded, a camera's picture becomes a copy at
// the decoder's own scale in sRGB, and a BMP becomes a small copy however it lies.
#include "tests/captionfile.h"
#include "tests/fakes.h"
#include "tests/ptydriver.h"
#include "tests/testjpeg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

using namespace testing_support;

namespace {

Outcome web() {
    return run_caught({"--web", "web", "trip"});
}

// The captions of names, one entry each.
void caption(const std::vector<std::string> &names) {
    CaptionFile file("Trip");
    for (const std::string &n : names)
        file.entry({.name = n, .caption = "Caption of " + n});
    put_file("trip.txt", file.text());
}

// Files of other kinds named as JPEGs: each is left out with the same line, whatever
// libvips could have made of it, and the JPEG beside them is published.
TEST(WebImage, OnlyAJpegReachesTheDecoder) {
    ScratchDir dir;
    put_jpeg("real.jpg", {.width = 64, .height = 48});
    put_png("png.jpg");
    put_file("svg.jpg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                        "<rect width=\"40\" height=\"30\" fill=\"red\"/></svg>\n");
    put_file("pdf.jpg", "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                        "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 40 30]>>endobj\n"
                        "trailer<</Root 1 0 R>>\n%%EOF\n");
    put_file("gif.jpg", std::string("GIF89a\x02\x00\x03\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00"
                                    ",\x00\x00\x00\x00\x02\x00\x03\x00\x00\x02\x02\x84\x51\x00;",
                                    35));
    put_file("short.jpg", "\xFF\xD8");
    const std::vector<std::string> others = {"png.jpg", "svg.jpg", "pdf.jpg", "gif.jpg",
                                             "short.jpg"};
    std::vector<std::string> names = others;
    names.push_back("real.jpg");
    caption(names);
    const Outcome r = web();
    EXPECT_EQ(r.status, 1);
    std::string expected;
    for (const std::string &n : others)
        expected += "snapleaf: " + n + ": not a JPEG picture\n";
    EXPECT_EQ(r.err, expected);
    for (const std::string &n : others) {
        EXPECT_FALSE(std::filesystem::exists("web/" + n)) << n;
        EXPECT_FALSE(std::filesystem::exists("web/thumbs/" + n)) << n;
    }
    EXPECT_TRUE(look_at_jpeg("web/real.jpg").read);
}

// A few hundred bytes that claim 30000x30000 pixels: a progressive decoder would hold
// gigabytes of coefficients before it found the data missing. The picture is left out from
// its header, and the run stays small.
TEST(WebImage, APictureOfTooManyPixelsIsLeftOutBeforeDecoding) {
    ScratchDir dir;
    put_jpeg("seed.jpg", {.width = 16, .height = 16, .progressive = true});
    std::string bomb = get_file("seed.jpg");
    std::filesystem::remove("seed.jpg");
    const std::size_t frame = bomb.find("\xFF\xC2");
    ASSERT_NE(frame, std::string::npos);
    // The frame header: marker, length (2), precision (1), then height and width.
    for (const std::size_t at : {frame + 5, frame + 7}) {
        bomb[at] = static_cast<char>(30000 >> 8);
        bomb[at + 1] = static_cast<char>(30000 & 0xFF);
    }
    ASSERT_LT(bomb.size(), 1000U);
    put_file("bomb.jpg", bomb);
    put_jpeg("fine.jpg", {.width = 64, .height = 48});
    caption({"bomb.jpg", "fine.jpg"});
    const Outcome r = web();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "snapleaf: bomb.jpg: 30000 by 30000 pixels, more than 100 megapixels\n");
    EXPECT_FALSE(std::filesystem::exists("web/bomb.jpg"));
    EXPECT_TRUE(look_at_jpeg("web/fine.jpg").read);
    rusage used{};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &used), 0);
    EXPECT_LT(used.ru_maxrss, 1024L * 1024); // KiB
}

// A camera's picture is decoded at a quarter of its size, which is the copy when it fits;
// one turned sideways is resampled to fit; the thumbnail comes from the copy.
TEST(WebImage, ACopyIsTheDecodersScaleWhenThatFits) {
    ScratchDir dir;
    const struct {
        std::string name;
        CameraShot shot;
        int width, height, thumb_width, thumb_height;
    } cases[] = {
        {"level.jpg", {.width = 4000, .height = 3000}, 1000, 750, 427, 320},
        {"turned.jpg", {.width = 4000, .height = 3000, .orientation = 6}, 570, 760, 240, 320},
        {"progressive.jpg",
         {.width = 4000, .height = 3000, .progressive = true},
         1000,
         750,
         427,
         320},
    };
    std::vector<std::string> names;
    for (const auto &c : cases) {
        put_jpeg(c.name, c.shot);
        names.push_back(c.name);
    }
    caption(names);
    const Outcome r = web();
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto &c : cases) {
        const JpegLook copy = look_at_jpeg("web/" + c.name);
        EXPECT_EQ(std::pair(copy.width, copy.height), std::pair(c.width, c.height)) << c.name;
        const JpegLook thumb = look_at_jpeg("web/thumbs/" + c.name);
        EXPECT_EQ(std::pair(thumb.width, thumb.height), std::pair(c.thumb_width, c.thumb_height))
            << c.name;
    }
}

// A little-endian number of the given bytes, as BMP headers hold them.
std::string le(std::uint32_t n, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i, n >>= 8)
        s += static_cast<char>(n & 0xFF);
    return s;
}

// A BMP with the oldest common header, rows from the bottom: 24 bits a pixel of colour (red,
// green, blue), or 32 with alpha.
std::string bmp_of(int width, int height, bool alpha,
                   const std::function<std::array<int, 4>(int, int)> &colour) {
    const int bits = alpha ? 32 : 24;
    const std::size_t stride = (static_cast<std::size_t>(width) * bits / 8 + 3) / 4 * 4;
    std::string rows;
    rows.reserve(stride * static_cast<std::size_t>(height));
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const std::array<int, 4> c = colour(x, y);
            row += static_cast<char>(c[2]);
            row += static_cast<char>(c[1]);
            row += static_cast<char>(c[0]);
            if (alpha) row += static_cast<char>(c[3]);
        }
        row.resize(stride, '\0');
        rows += row;
    }
    return "BM" + le(static_cast<std::uint32_t>(54 + rows.size()), 4) + le(0, 4) + le(54, 4) +
           le(40, 4) + le(static_cast<std::uint32_t>(width), 4) +
           le(static_cast<std::uint32_t>(height), 4) + le(1, 2) +
           le(static_cast<std::uint32_t>(bits), 2) + le(0, 4) +
           le(static_cast<std::uint32_t>(rows.size()), 4) + le(2835, 4) + le(2835, 4) + le(0, 4) +
           le(0, 4) + rows;
}

// A scanner's BMP becomes a JPEG copy fitted to the page, far smaller than the picture, with
// a thumbnail; one with transparency becomes a PNG; the pages show the copies.
TEST(WebImage, ABmpBecomesAWebCopy) {
    ScratchDir dir;
    put_file("scan.bmp", bmp_of(3000, 2000, false, [](int x, int y) {
                 return std::array<int, 4>{x * 255 / 3000, y * 255 / 2000, (x + y) % 256, 255};
             }));
    ASSERT_GT(std::filesystem::file_size("scan.bmp"), 18'000'000U);
    // Twice the box each way: a JPEG decoder's half scale would fit it, a BMP has none.
    put_file("wide.bmp", bmp_of(3040, 1520, false, [](int x, int y) {
                 return std::array<int, 4>{x % 256, y % 256, 90, 255};
             }));
    put_file("logo.bmp", bmp_of(40, 30, true, [](int x, int) {
                 return std::array<int, 4>{200, 10, 10, x < 20 ? 0 : 255};
             }));
    caption({"scan.bmp", "wide.bmp", "logo.bmp"});
    const Outcome r = web();
    ASSERT_EQ(r.status, 0) << r.err;
    const struct {
        std::string copy, loader;
        int width, height, thumb_width, thumb_height, bands;
    } cases[] = {
        {"scan.bmp.jpeg", "jpegload", 1140, 760, 480, 320, 3},
        {"wide.bmp.jpeg", "jpegload", 1520, 760, 640, 320, 3},
        {"logo.bmp.png", "pngload", 40, 30, 40, 30, 4},
    };
    const std::string page = get_file("web/trip.htm");
    const std::string contents = get_file("web/trip2.htm");
    for (const auto &c : cases) {
        const JpegLook copy = look_at_jpeg("web/" + c.copy);
        EXPECT_EQ(copy.loader, c.loader) << c.copy;
        EXPECT_EQ(std::pair(copy.width, copy.height), std::pair(c.width, c.height)) << c.copy;
        EXPECT_EQ(copy.bands, c.bands) << c.copy;
        const JpegLook thumb = look_at_jpeg("web/thumbs/" + c.copy);
        EXPECT_EQ(thumb.loader, c.loader) << c.copy;
        EXPECT_EQ(std::pair(thumb.width, thumb.height), std::pair(c.thumb_width, c.thumb_height))
            << c.copy;
        EXPECT_NE(page.find("<img src=\"" + c.copy + "\""), std::string::npos) << c.copy;
        EXPECT_NE(contents.find("<img src=\"thumbs/" + c.copy + "\""), std::string::npos) << c.copy;
    }
    EXPECT_LT(std::filesystem::file_size("web/scan.bmp.jpeg"), 1'000'000U);
    EXPECT_FALSE(std::filesystem::exists("web/scan.bmp"));
}

// What a BMP's copy may be called is listed before it is made, but a file the owner keeps
// under the name it did not take is no copy of the program's: it stays.
TEST(WebImage, TheOwnersFileUnderACopysOtherNameStays) {
    ScratchDir dir;
    put_file("map.bmp", bmp_of(40, 30, false, [](int x, int y) {
                 return std::array<int, 4>{x * 6, y * 8, 90, 255};
             }));
    caption({"map.bmp"});
    std::filesystem::create_directories("web/thumbs");
    put_file("web/map.bmp.png", "the owner's own");
    put_file("web/thumbs/map.bmp.png", "the owner's own");
    ASSERT_EQ(web().status, 0);
    EXPECT_TRUE(look_at_jpeg("web/map.bmp.jpeg").read);
    EXPECT_EQ(get_file("web/map.bmp.png"), "the owner's own");
    EXPECT_EQ(get_file("web/thumbs/map.bmp.png"), "the owner's own");
}

// A GIF that fits the page and is small keeps its bytes, animation and all, with a still
// thumbnail of its first frame, a PNG where it is transparent; a larger one becomes a still
// copy fitted to the page.
TEST(WebImage, AGifKeepsItsBytesWhenItFits) {
    ScratchDir dir;
    put_gif("small.gif", 300, 200, 2, false);
    put_gif("clear.gif", 100, 80, 2, true);
    // Wider than the page, though short. (libvips' GIF writer loses memory on larger
    // animations, which the sanitizers would report as the test's.)
    put_gif("big.gif", 1600, 800, 1, false);
    caption({"small.gif", "clear.gif", "big.gif"});
    const std::string small = get_file("small.gif");
    const std::string clear = get_file("clear.gif");
    const Outcome r = web();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(get_file("web/small.gif"), small);
    EXPECT_EQ(get_file("web/clear.gif"), clear);
    EXPECT_EQ(look_at_jpeg("web/small.gif").pages, 2);
    EXPECT_FALSE(std::filesystem::exists("web/big.gif"));
    const struct {
        std::string file, loader;
        int width, height, bands;
    } cases[] = {
        {"thumbs/small.gif.jpeg", "jpegload", 300, 200, 3},
        {"thumbs/clear.gif.png", "pngload", 100, 80, 4},
        {"big.gif.jpeg", "jpegload", 1520, 760, 3},
        {"thumbs/big.gif.jpeg", "jpegload", 640, 320, 3},
    };
    for (const auto &c : cases) {
        const JpegLook look = look_at_jpeg("web/" + c.file);
        EXPECT_EQ(look.loader, c.loader) << c.file;
        EXPECT_EQ(std::pair(look.width, look.height), std::pair(c.width, c.height)) << c.file;
        EXPECT_EQ(look.bands, c.bands) << c.file;
    }
}

// BMPs whose headers lie are left out with what is wrong, before any memory is taken for
// what they claim; the picture beside them is published.
TEST(WebImage, ABmpThatLiesIsLeftOut) {
    ScratchDir dir;
    const std::string good = bmp_of(4, 4, false, [](int, int) {
        return std::array<int, 4>{1, 2, 3, 255};
    });
    // Fields of the file header and the info header, by their place in the file.
    const auto with = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        bytes.replace(at, 4, le(value, 4));
        return bytes;
    };
    const struct {
        std::string name, bytes, reason;
    } cases[] = {
        {"far.bmp", with(10, 0xF0000000), "a BMP cut short"},
        {"tall.bmp", with(22, 40000), "a BMP cut short"},
        {"huge.bmp", with(18, 30000).replace(22, 4, le(30000, 4)),
         "30000 by 30000 pixels, more than 100 megapixels"},
        {"palette.bmp", with(28, 8).replace(46, 4, le(0xFFFFFFFF, 4)),
         "a BMP with a palette of 4294967295 colours for 8 bits"},
        {"rle.bmp", with(30, 1), "a BMP compressed by RLE8, not read"},
        {"jpeg.bmp", "\xFF\xD8\xFF\xE0" + good, "not a BMP picture"},
    };
    std::vector<std::string> names;
    std::string expected;
    for (const auto &c : cases) {
        put_file(c.name, c.bytes);
        names.push_back(c.name);
        expected += "snapleaf: " + c.name + ": " + c.reason + "\n";
    }
    put_file("good.bmp", good);
    names.push_back("good.bmp");
    caption(names);
    const Outcome r = web();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, expected);
    for (const auto &c : cases)
        EXPECT_FALSE(std::filesystem::exists("web/" + c.name + ".jpeg")) << c.name;
    EXPECT_EQ(centre_pixel("web/good.bmp.jpeg").size(), 3U);
    rusage used{};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &used), 0);
    EXPECT_LT(used.ru_maxrss, 256L * 1024); // KiB
}

// A picture in another colour space than sRGB is converted from its profile, so that its
// colours are those its author saw: the values a Display P3 picture holds would be duller
// (about 69, 179, 84 for sRGB's 0, 181, 70), a printer's CMYK would not even be RGB. A
// picture without a profile is taken as sRGB.
TEST(WebImage, ACopyIsInSrgb) {
    ScratchDir dir;
    const struct {
        std::string name, profile;
        std::array<int, 3> colour; // sRGB, within what the profile holds
    } cases[] = {
        {"p3.jpg", "p3", {0, 181, 70}},
        {"cmyk.jpg", "cmyk", {150, 110, 80}},
        {"plain.jpg", "", {0, 181, 70}},
    };
    std::vector<std::string> names;
    for (const auto &c : cases) {
        put_colour_jpeg(c.name, c.colour, c.profile);
        names.push_back(c.name);
    }
    ASSERT_GT(centre_pixel("p3.jpg")[0], 40); // the profile's own values
    caption(names);
    const Outcome r = web();
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto &c : cases)
        for (const std::string &file : {"web/" + c.name, "web/thumbs/" + c.name}) {
            const std::vector<double> got = centre_pixel(file);
            ASSERT_EQ(got.size(), 3U) << file;
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(got[k], c.colour[k], 10) << file << " band " << k;
        }
}

} // namespace
