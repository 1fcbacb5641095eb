#include "web/webimage.h"

#include "web/copyplan.h"
#include "web/picturesize.h"

#include <glib-object.h>
#include <vips/vips.h>
// After vips.h, which it needs.
#include <vips/vector.h>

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

constexpr const char *not_jpeg = "not a JPEG picture";

// Why the last call failed, as libvips said it in its first line; the text is taken and
// cleared under libvips' lock, so that each worker takes its own.
std::string failure() {
    const std::unique_ptr<char, Free> text(vips_error_buffer_copy());
    std::string reason = text ? text.get() : "";
    if (const auto end = reason.find('\n'); end != std::string::npos) reason.resize(end);
    return reason.empty() ? "not a picture that can be read" : reason;
}

// The JPEG of image: optimised baseline, quality 85, no metadata at all (no EXIF, no GPS,
// no profile, no comment); empty after a failure. Measured on copies of camera pictures, a
// progressive one took 2.2 times as long to encode (20 ms against 9) to be 7% smaller.
std::string encoded(VipsImage *image) {
    void *bytes = nullptr;
    std::size_t length = 0;
    if (vips_jpegsave_buffer(image, &bytes, &length, "Q", 85, "optimize_coding", TRUE, "strip",
                             TRUE, nullptr) != 0)
        return {};
    const std::unique_ptr<void, Free> held(bytes);
    return std::string(static_cast<const char *>(bytes), length);
}

// libvips' warnings (a damaged tile, a tag it passes over) would break into the lines of
// standard error; what makes a picture unusable comes back as its failure.
void no_warning(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}

// Marks an operation's kind as one libvips never keeps in its cache. Even with a cache of
// size 0 an operation enters it and is dropped by whichever thread next trims it, so that
// what one worker made would be given back by another: kept out of the cache, every image
// is made and given back by the one worker that uses it.
void *never_cached(GType type, void *) {
    auto *const kind = static_cast<VipsOperationClass *>(g_type_class_ref(type));
    kind->flags = static_cast<VipsOperationFlags>(kind->flags | VIPS_OPERATION_NOCACHE);
    g_type_class_unref(kind);
    return nullptr;
}

// What a JPEG's header tells, read without decoding.
struct Header {
    Held<VipsImage> image; // the lazy image of the header, or none when left out
    std::string reason;    // why it is left out
    CopyPlan plan;
};

// Reads the header of the JPEG of source by libvips' JPEG loader alone, after checking its
// signature: a file of another kind never reaches a decoder. A picture of more than
// pixel_limit is left out before its pixels are decoded.
Header header_of(VipsSource *source) {
    Header h;
    const unsigned char *start = vips_source_sniff(source, 3);
    if (start == nullptr || start[0] != 0xFF || start[1] != 0xD8 || start[2] != 0xFF) {
        h.reason = not_jpeg;
        return h;
    }
    VipsImage *lazy = nullptr;
    if (vips_jpegload_source(source, &lazy, "fail_on", VIPS_FAIL_ON_TRUNCATED, nullptr) != 0) {
        h.reason = failure();
        return h;
    }
    h.image.reset(lazy);
    const int width = vips_image_get_width(lazy);
    const int height = vips_image_get_height(lazy);
    if (std::string why = too_many_pixels(width, height); !why.empty()) {
        h.image.reset();
        h.reason = std::move(why);
        return h;
    }
    const bool turned = vips_image_get_orientation_swap(lazy) != 0;
    h.plan = turned ? plan_copy(height, width, copy_width, copy_height)
                    : plan_copy(width, height, copy_width, copy_height);
    return h;
}

bool progressive(VipsImage *image) {
    int interlaced = 0;
    return vips_image_get_typeof(image, "interlaced") != 0 &&
           vips_image_get_int(image, "interlaced", &interlaced) == 0 && interlaced != 0;
}

// The image that call (a libvips call given where to put the image it makes) makes, held;
// none after a failure.
template <typename Call> Held<VipsImage> made_by(const Call &call) {
    VipsImage *out = nullptr;
    if (call(&out) != 0) return nullptr;
    return Held<VipsImage>(out);
}

// The upright sRGB pixels of the copy, decoded by plan at the decoder's scale and in memory.
Held<VipsImage> copy_pixels(VipsSource *source, const CopyPlan &plan) {
    Held<VipsImage> image = made_by([&](VipsImage **out) {
        return vips_jpegload_source(source, out, "shrink", plan.shrink, "fail_on",
                                    VIPS_FAIL_ON_TRUNCATED, nullptr);
    });
    if (!image) return nullptr;
    image = made_by([&](VipsImage **out) { return vips_autorot(image.get(), out, nullptr); });
    if (!image) return nullptr;
    // A picture with a colour profile of its own is converted from it, as a viewer shows it.
    if (vips_image_get_typeof(image.get(), VIPS_META_ICC_NAME) != 0) {
        image = made_by([&](VipsImage **out) {
            return vips_icc_transform(image.get(), out, "srgb", "embedded", TRUE, nullptr);
        });
        if (!image) return nullptr;
    }
    image = made_by([&](VipsImage **out) {
        return vips_colourspace(image.get(), out, VIPS_INTERPRETATION_sRGB, nullptr);
    });
    if (!image) return nullptr;
    if (plan.resample) {
        const double across = static_cast<double>(plan.width) / vips_image_get_width(image.get());
        const double down = static_cast<double>(plan.height) / vips_image_get_height(image.get());
        image = made_by([&](VipsImage **out) {
            return vips_resize(image.get(), out, across, "vscale", down, nullptr);
        });
        if (!image) return nullptr;
    }
    return Held<VipsImage>(vips_image_copy_memory(image.get()));
}

} // namespace

std::string start_image_library(const char *program) {
    if (vips_init(program) != 0) return failure();
    g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, no_warning, nullptr);
    // Only the JPEG loader is called by name; no other loader that libvips itself marks as
    // unsafe with what others wrote may run at all.
    vips_block_untrusted_set(TRUE);
    // The workers run side by side, one per core: libvips' own threads would only compete.
    vips_concurrency_set(1);
    vips_type_map_all(VIPS_TYPE_OPERATION, never_cached, nullptr);
    vips_cache_set_max(0);
    // The code that liborc compiles for the vector paths of a resample is given back to its
    // one list of code without a lock: two workers freeing theirs at once break that list
    // (a crash in orc_code_free, or the heap's own checks, some runs in a hundred). The plain
    // C paths of the same operations share nothing between threads.
    vips_vector_set_enabled(FALSE);
    return {};
}

long long decode_bytes(int fd) {
    const Held<VipsSource> source(vips_source_new_from_descriptor(fd));
    if (!source) return 0;
    const Header h = header_of(source.get());
    if (!h.image) {
        vips_error_clear();
        return 0;
    }
    return decode_memory(vips_image_get_width(h.image.get()), vips_image_get_height(h.image.get()),
                         vips_image_get_bands(h.image.get()), progressive(h.image.get()), h.plan);
}

std::string make_web_image(int fd, WebImage &out) {
    // libvips reads from a copy of the descriptor, which it closes when done.
    const Held<VipsSource> source(vips_source_new_from_descriptor(fd));
    if (!source) return failure();
    const Header h = header_of(source.get());
    if (!h.image) return h.reason;
    // Decoded once into memory: the copy and the thumbnail are both made from these pixels.
    const Held<VipsImage> pixels = copy_pixels(source.get(), h.plan);
    if (!pixels) return failure();
    WebImage made;
    made.width = vips_image_get_width(pixels.get());
    made.height = vips_image_get_height(pixels.get());
    made.copy = encoded(pixels.get());
    if (made.copy.empty()) return failure();
    Held<VipsImage> small;
    if (made.height > thumb_height) {
        const double scale = static_cast<double>(thumb_height) / made.height;
        small = made_by(
            [&](VipsImage **out) { return vips_resize(pixels.get(), out, scale, nullptr); });
        if (!small) return failure();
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
                                               web::decode_bytes, web::end_image_thread};
    return &library;
}
