// JPEG files as a camera leaves them, made by the tests with libvips, and what a JPEG holds.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace testing_support {

/// A camera's picture: width by height pixels as stored, with an EXIF block holding the
/// orientation (1 upright, 6 to be turned a quarter clockwise), the camera's make and a GPS
/// position. noisy makes it hard to compress, so that its copy is large.
struct CameraShot {
    int width;
    int height;
    int orientation = 1;
    bool noisy = false;
    bool progressive = false; ///< its scans progressive, as some cameras and editors write
};

/// Writes the picture as the JPEG file name; throws when it cannot.
void put_jpeg(const std::string &name, const CameraShot &shot);

/// Writes a picture of 64 by 48 pixels all of the sRGB colour srgb as the JPEG file name:
/// converted to the colour profile (a name libvips builds in: "p3", "cmyk") and tagged with
/// it, or untagged sRGB when profile is empty. Throws when it cannot.
void put_colour_jpeg(const std::string &name, std::array<int, 3> srgb, const std::string &profile);

/// Writes an animated GIF of frames frames, each width by height pixels, as the file name;
/// its left half clear when transparent. Throws when it cannot.
void put_gif(const std::string &name, int width, int height, int frames, bool transparent);

/// What a picture file holds, as a viewer reads it.
struct JpegLook {
    bool read = false;  // it decodes
    std::string loader; // the libvips loader that read it: jpegload, pngload
    int width = 0;      // as stored
    int height = 0;
    int bands = 0;            // 3 for RGB, 4 with alpha
    int pages = 0;            // frames of an animation, else 1
    bool exif = false;        // it holds an EXIF block
    bool progressive = false; // its scans are progressive
};

/// Writes a small picture as the PNG file name (whatever its name ends with); throws when it
/// cannot.
void put_png(const std::string &name);

/// Looks at the picture file name, a JPEG or a PNG.
JpegLook look_at_jpeg(const std::string &name);

/// The values of the pixel at the centre of the picture file name, as stored (no profile
/// applied); throws when it cannot be read.
std::vector<double> centre_pixel(const std::string &name);

} // namespace testing_support
