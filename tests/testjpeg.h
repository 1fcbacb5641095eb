// JPEG files as a camera leaves them, made by the tests with libvips, and what a JPEG holds.
#pragma once

#include <string>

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

/// What a JPEG file holds, as a viewer reads it.
struct JpegLook {
    bool read = false; // it decodes as a JPEG
    int width = 0;     // as stored
    int height = 0;
    bool exif = false;        // it holds an EXIF block
    bool progressive = false; // its scans are progressive
};

/// Writes a small picture as the PNG file name (whatever its name ends with); throws when it
/// cannot.
void put_png(const std::string &name);

/// Looks at the JPEG file name.
JpegLook look_at_jpeg(const std::string &name);

} // namespace testing_support
