// What snapleaf --web makes of the bytes it is given: only a JPEG reaches the decoder, a
// picture too large is left out before it is decoded, and a camera's picture becomes a copy
// at the decoder's own scale.
#include "tests/captionfile.h"
#include "tests/fakes.h"
#include "tests/ptydriver.h"
#include "tests/testjpeg.h"

#include <gtest/gtest.h>

#include <filesystem>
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

} // namespace
