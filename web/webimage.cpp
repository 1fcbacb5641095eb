#include "web/webimage.h"

#include <glib-object.h>
#include <vips/vips.h>

#include <memory>
#include <utility>

namespace web {

namespace {

// libvips' objects and buffers, each given back when it goes.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using Held = std::unique_ptr<T, Unref>;

struct Free {
    void operator()(void *p) const { g_free(p); }
};

// Why the last call failed, as libvips said it in its first line; the text is taken and
// cleared under libvips' lock, so that each worker takes its own.
std::string failure() {
    const std::unique_ptr<char, Free> text(vips_error_buffer_copy());
    std::string reason = text ? text.get() : "";
    if (const auto end = reason.find('\n'); end != std::string::npos) reason.resize(end);
    return reason.empty() ? "not a picture that can be read" : reason;
}

// The JPEG of image: progressive, quality 85, no metadata at all (no EXIF, no GPS, no
// profile, no comment); empty after a failure.
std::string encoded(VipsImage *image) {
    void *bytes = nullptr;
    std::size_t length = 0;
    if (vips_jpegsave_buffer(image, &bytes, &length, "Q", 85, "interlace", TRUE, "strip", TRUE,
                             nullptr) != 0)
        return {};
    const std::unique_ptr<void, Free> held(bytes);
    return std::string(static_cast<const char *>(bytes), length);
}

// libvips' warnings (a damaged tile, a tag it passes over) would break into the lines of
// standard error; what makes a picture unusable comes back as its failure.
void no_warning(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}

} // namespace

std::string start_image_library(const char *program) {
    if (vips_init(program) != 0) return failure();
    g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, no_warning, nullptr);
    // The workers run side by side, one per core: libvips' own threads would only compete.
    vips_concurrency_set(1);
    // Every picture is decoded once: a cache would only hold memory.
    vips_cache_set_max(0);
    return {};
}

std::string make_web_image(int fd, WebImage &out) {
    // libvips reads from a copy of the descriptor, which it closes when done.
    const Held<VipsSource> source(vips_source_new_from_descriptor(fd));
    if (!source) return failure();
    VipsImage *raw = nullptr;
    // Shrinking while decoding, turned upright by the orientation tag; a truncated file is
    // a fault, not a grey half picture.
    if (vips_thumbnail_source(source.get(), &raw, copy_width, "height", copy_height, "size",
                              VIPS_SIZE_DOWN, "option_string", "fail_on=truncated", nullptr) != 0)
        return failure();
    const Held<VipsImage> fitted(raw);
    VipsImage *in_srgb = nullptr;
    if (vips_colourspace(fitted.get(), &in_srgb, VIPS_INTERPRETATION_sRGB, nullptr) != 0)
        return failure();
    const Held<VipsImage> srgb(in_srgb);
    // Decoded once into memory: the copy and the thumbnail are both made from these pixels.
    const Held<VipsImage> pixels(vips_image_copy_memory(srgb.get()));
    if (!pixels) return failure();
    WebImage made;
    made.width = vips_image_get_width(pixels.get());
    made.height = vips_image_get_height(pixels.get());
    made.copy = encoded(pixels.get());
    if (made.copy.empty()) return failure();
    Held<VipsImage> small;
    if (made.height > thumb_height) {
        VipsImage *resized = nullptr;
        if (vips_resize(pixels.get(), &resized, static_cast<double>(thumb_height) / made.height,
                        nullptr) != 0)
            return failure();
        small.reset(resized);
    } else {
        small.reset(static_cast<VipsImage *>(g_object_ref(pixels.get())));
    }
    made.thumb_width = vips_image_get_width(small.get());
    made.thumb_height = vips_image_get_height(small.get());
    made.thumb = encoded(small.get());
    if (made.thumb.empty()) return failure();
    out = std::move(made);
    return {};
}

void end_image_thread() {
    vips_thread_shutdown();
}

} // namespace web

const web::ImageLibrary *snapleaf_web_images() {
    static constexpr web::ImageLibrary library{web::start_image_library, web::make_web_image,
                                               web::end_image_thread};
    return &library;
}
