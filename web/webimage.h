// One picture's web copy and thumbnail, made with libvips from a single decode.
#pragma once

#include <string>

namespace web {

/// The largest size of a web copy: twice what a page shows, so that it is sharp on a
/// screen of two device pixels to the CSS pixel.
inline constexpr int copy_height = 760;
inline constexpr int copy_width = 1520;
/// The height of a thumbnail on the contents page.
inline constexpr int thumb_height = 320;
/// A JPEG's web copy and thumbnail, encoded.
struct WebImage {
    std::string copy;  ///< JPEG bytes of the web copy
    std::string thumb; ///< JPEG bytes of the thumbnail
    int width = 0;     ///< the copy's size in pixels
    int height = 0;
    int thumb_width = 0; ///< the thumbnail's
    int thumb_height = 0;
};

/// The image work, in a module of its own (snapleaf-web-images.so, linked with libvips) that
/// the program loads only when a picture needs a new copy: a rerun that finds every copy
/// current starts as fast as the program alone.
struct ImageLibrary {
    std::string (*start)(const char *program);  ///< start_image_library
    std::string (*make)(int fd, WebImage &out); ///< make_web_image
    long long (*decode_bytes)(int fd);          ///< decode_bytes
    void (*end_thread)();                       ///< end_image_thread
};

/// The module's file name and its one entry.
inline constexpr const char *image_module = "snapleaf-web-images.so";
inline constexpr const char *image_module_entry = "snapleaf_web_images";

/// Starts libvips for workers that each run one picture at a time: one thread of its own per
/// call, its JPEG loader alone trusted, and no operation ever held in its cache. program is
/// the program's name. Returns an empty text, or why libvips cannot start.
std::string start_image_library(const char *program);

/// Decodes the JPEG open for reading on fd (which stays the caller's) and makes its web
/// copy: fitted within copy_width by copy_height, never enlarged, turned upright by its
/// EXIF orientation, in sRGB, without metadata, optimised baseline, quality 85; and from the
/// same pixels its thumbnail, thumb_height high (never enlarged). Returns an empty text, or
/// why the file is left out: "not a JPEG picture" when it does not begin as one, its size
/// when it has more than pixel_limit (too_many_pixels), else the decoder's first line; out is then
/// unchanged.
std::string make_web_image(int fd, WebImage &out);

/// The memory that make_web_image takes for the JPEG open for reading on fd (which stays
/// the caller's), from its header alone; 0 when it is left out before decoding. No error.
long long decode_bytes(int fd);

/// Ends libvips' hold on the calling thread, once a worker is done. No error.
void end_image_thread();

} // namespace web

/// The module's entry: the functions above. No error.
extern "C" const web::ImageLibrary *snapleaf_web_images();
