#include "web/picturecopies.h"

#include "album/imagekinds.h"

#include <gtest/gtest.h>

namespace {

// A converted copy's name is one no picture the listing takes can have, so that it never
// meets a JPEG's copy, which keeps its picture's name: IMG.bmp.jpeg beside IMG.bmp.jpg.
TEST(PictureCopies, AConvertedCopyIsNamedAsNoListedPictureIs) {
    for (const char *name : {"IMG.bmp", "sky.GIF", "a.jpg.bmp"})
        for (const bool png : {false, true}) {
            const std::string copy = web::converted_name(name, png);
            EXPECT_EQ(copy, std::string(name) + (png ? ".png" : ".jpeg"));
            EXPECT_TRUE(album::kind_of(copy).empty()) << copy;
        }
    EXPECT_EQ(web::picture_kind("IMG.BMP"), web::PictureKind::bmp);
    EXPECT_EQ(web::picture_kind("sky.gif"), web::PictureKind::gif);
    EXPECT_EQ(web::picture_kind("IMG.JPG"), web::PictureKind::jpeg);
}

} // namespace
