// One picture's web copy and thumbnail, made with libvips from a single decode.
#pragma once

#include <cstddef>
#include <string>

namespace web {

/// The largest size of a web copy: twice what a page shows, so that it is sharp on a
/// screen of two device pixels to the CSS pixel.
inline constexpr int copy_height = 760;
inline constexpr int copy_width = 1520;
/// The height of a thumbnail on the contents page.
inline constexpr int thumb_height = 320;
/// The longest GIF published as it is, its animation with it, when it also fits the copy's
/// box; a longer one becomes a still copy, so that one picture does not cost a page more than
/// ten web copies together.
inline constexpr long long gif_kept_bytes = 4 << 20;

/// The kinds of picture the image library reads, each by its own decoder only.
enum class PictureKind { jpeg, gif, bmp };

/// A picture's web copy and thumbnail, encoded.
struct WebImage {
    std::string copy;  ///< bytes of the web copy; empty when none was asked for
    std::string thumb; ///< bytes of the thumbnail
    bool png = false;  ///< both are PNG (the picture has transparency), else JPEG
    int width = 0;     ///< the copy's size in pixels
    int height = 0;
    int thumb_width = 0; ///< the thumbnail's
    int thumb_height = 0;
};

/// Room for a reason the module gives, its end included; a longer one is cut.
inline constexpr std::size_t module_reason_room = 512;

/// A picture's web copy and thumbnail as the module hands them over, in plain C types: the
/// program links a C++ runtime of its own, which the module's (libvips') is not. The bytes
/// are the C library's (malloc), for the program to free.
struct ModuleImage {
    char *copy = nullptr; ///< bytes of the web copy, or null
    std::size_t copy_size = 0;
    char *thumb = nullptr; ///< bytes of the thumbnail, or null
    std::size_t thumb_size = 0;
    bool png = false; ///< as WebImage's
    int width = 0;
    int height = 0;
    int thumb_width = 0;
    int thumb_height = 0;
    char reason[module_reason_room] = {}; ///< why it failed, when it did; else empty
};

/// The image work, in a module of its own (snapleaf-web-images.so, linked with libvips) that
/// the program loads only when a picture needs a new copy: a rerun that finds every copy
/// current starts as fast as the program alone. Each entry takes and gives plain C types
/// and lets no exception out.
struct ImageLibrary {
    bool (*start)(const char *program, char *reason,
                  std::size_t room); ///< start_image_library; false with reason filled
    bool (*make)(int fd, PictureKind kind, bool with_copy,
                 ModuleImage *out);                      ///< make_web_image; false with out->reason
    long long (*decode_bytes)(int fd, PictureKind kind); ///< decode_bytes
    void (*end_thread)();                                ///< end_image_thread
};

/// The module's file name and its one entry.
inline constexpr const char *image_module = "snapleaf-web-images.so";
inline constexpr const char *image_module_entry = "snapleaf_web_images";

/// Starts libvips for workers that each run one picture at a time: one thread of its own per
/// call, its JPEG and GIF loaders alone trusted, and no operation ever held in its cache. program
/// is the program's name. Returns an empty text, or why libvips cannot start.
std::string start_image_library(const char *program);

/// Decodes the picture of kind open for reading on fd (which stays the caller's), a GIF's
/// first frame, and makes its web copy when with_copy: fitted within copy_width by
/// copy_height, never enlarged, a JPEG turned upright by its EXIF orientation, converted
/// from its own colour profile to sRGB (sRGB when it has none), without metadata; a JPEG
/// (optimised baseline, quality 85), or a PNG when the picture has transparency. And from
/// the same pixels its thumbnail, thumb_height high (never enlarged), encoded alike. Returns
/// an empty text, or why the file is left out: "not a JPEG picture" (GIF, BMP) when it does
/// not begin as one, its size when it has more than pixel_limit (too_many_pixels), a BMP's
/// form that is not read (decode_bmp), else the decoder's first line; out is then unchanged.
std::string make_web_image(int fd, PictureKind kind, bool with_copy, WebImage &out);

/// The memory that make_web_image takes for the picture of kind open for reading on fd
/// (which stays the caller's), from its header alone; 0 when it is left out before
/// decoding. No error.
long long decode_bytes(int fd, PictureKind kind);

/// Ends libvips' hold on the calling thread, once a worker is done. No error.
void end_image_thread();

} // namespace web

/// The module's entry: the functions above. No error.
extern "C" const web::ImageLibrary *snapleaf_web_images();
