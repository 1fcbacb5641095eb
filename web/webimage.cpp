#include "web/webimage.h"

#include "web/bmpdecode.h"
#include "web/copyplan.h"
#include "web/picturesize.h"

#include <glib-object.h>
#include <vips/vips.h>
// After vips.h, which it needs.
#include <vips/vector.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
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

// Why a JPEG or GIF is left out when it does not begin as its kind does.
std::string not_of_kind(PictureKind kind) {
    return kind == PictureKind::gif ? "not a GIF picture" : "not a JPEG picture";
}

// Why the last call failed, as libvips said it in its first line; the text is taken and
// cleared under libvips' lock, so that each worker takes its own.
std::string failure() {
    const std::unique_ptr<char, Free> text(vips_error_buffer_copy());
    std::string reason = text ? text.get() : "";
    if (const auto end = reason.find('\n'); end != std::string::npos) reason.resize(end);
    return reason.empty() ? "not a picture that can be read" : reason;
}

// The image as a web file, without metadata at all (no EXIF, no GPS, no profile, no
// comment): a PNG when it has an alpha band, else a JPEG, optimised baseline, quality 85;
// empty after a failure. Measured on copies of camera pictures, a progressive JPEG took 2.2
// times as long to encode (20 ms against 9) to be 7% smaller.
std::string encoded(VipsImage *image) {
    void *bytes = nullptr;
    std::size_t length = 0;
    const int failed = vips_image_hasalpha(image) != 0
                           ? vips_pngsave_buffer(image, &bytes, &length, "strip", TRUE, nullptr)
                           : vips_jpegsave_buffer(image, &bytes, &length, "Q", 85,
                                                  "optimize_coding", TRUE, "strip", TRUE, nullptr);
    if (failed != 0) return {};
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

// The image that call (a libvips call given where to put the image it makes) makes, held;
// none after a failure.
template <typename Call> Held<VipsImage> made_by(const Call &call) {
    VipsImage *out = nullptr;
    if (call(&out) != 0) return nullptr;
    return Held<VipsImage>(out);
}

// True when the first bytes of source are those of kind, a JPEG or a GIF.
bool signed_as(VipsSource *source, PictureKind kind) {
    const unsigned char *start = vips_source_sniff(source, 6);
    if (start == nullptr) return false;
    if (kind == PictureKind::gif)
        return std::memcmp(start, "GIF87a", 6) == 0 || std::memcmp(start, "GIF89a", 6) == 0;
    return start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
}

// What a picture's header tells, read without decoding.
struct Header {
    Held<VipsImage> image; // the lazy image of the header, or none when left out
    std::string reason;    // why it is left out
    CopyPlan plan;
};

// Reads the header of the JPEG or GIF of source by libvips' loader of that kind alone, after
// checking its signature: a file of another kind never reaches a decoder. A picture of more
// than pixel_limit is left out before its pixels are decoded.
Header header_of(VipsSource *source, PictureKind kind) {
    Header h;
    if (!signed_as(source, kind)) {
        h.reason = not_of_kind(kind);
        return h;
    }
    VipsImage *lazy = nullptr;
    const int failed =
        kind == PictureKind::gif
            ? vips_gifload_source(source, &lazy, "fail_on", VIPS_FAIL_ON_TRUNCATED, nullptr)
            : vips_jpegload_source(source, &lazy, "fail_on", VIPS_FAIL_ON_TRUNCATED, nullptr);
    if (failed != 0) {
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
    // Only libjpeg decodes at a smaller scale; a GIF is decoded whole, then resampled.
    if (kind == PictureKind::gif) {
        h.plan = plan_resample(width, height, copy_width, copy_height);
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

// image resampled by across and down; an alpha band is premultiplied for it, so that the
// colour of clear pixels does not bleed into their neighbours.
Held<VipsImage> resized(VipsImage *image, double across, double down) {
    if (vips_image_hasalpha(image) == 0)
        return made_by([&](VipsImage **out) {
            return vips_resize(image, out, across, "vscale", down, nullptr);
        });
    Held<VipsImage> done =
        made_by([&](VipsImage **out) { return vips_premultiply(image, out, nullptr); });
    if (done)
        done = made_by([&](VipsImage **out) {
            return vips_resize(done.get(), out, across, "vscale", down, nullptr);
        });
    if (done)
        done =
            made_by([&](VipsImage **out) { return vips_unpremultiply(done.get(), out, nullptr); });
    if (done)
        done = made_by([&](VipsImage **out) {
            return vips_cast(done.get(), out, VIPS_FORMAT_UCHAR, nullptr);
        });
    return done;
}

// The sRGB pixels of image fitted by plan, in memory; an alpha band that hides nothing goes.
Held<VipsImage> fitted(Held<VipsImage> image, const CopyPlan &plan) {
    image = made_by([&](VipsImage **out) {
        return vips_colourspace(image.get(), out, VIPS_INTERPRETATION_sRGB, nullptr);
    });
    if (!image) return nullptr;
    if (vips_image_hasalpha(image.get()) != 0) {
        const int bands = vips_image_get_bands(image.get());
        Held<VipsImage> alpha = made_by([&](VipsImage **out) {
            return vips_extract_band(image.get(), out, bands - 1, nullptr);
        });
        double least = 0;
        if (!alpha || vips_min(alpha.get(), &least, nullptr) != 0) return nullptr;
        if (least >= 255) {
            image = made_by([&](VipsImage **out) {
                return vips_extract_band(image.get(), out, 0, "n", bands - 1, nullptr);
            });
            if (!image) return nullptr;
        }
    }
    if (plan.resample) {
        const double across = static_cast<double>(plan.width) / vips_image_get_width(image.get());
        const double down = static_cast<double>(plan.height) / vips_image_get_height(image.get());
        image = resized(image.get(), across, down);
        if (!image) return nullptr;
    }
    return Held<VipsImage>(vips_image_copy_memory(image.get()));
}

// The upright sRGB pixels of the JPEG's copy, decoded by plan at the decoder's scale.
Held<VipsImage> jpeg_pixels(VipsSource *source, const CopyPlan &plan) {
    Held<VipsImage> image = made_by([&](VipsImage **out) {
        return vips_jpegload_source(source, out, "shrink", plan.shrink, "fail_on",
                                    VIPS_FAIL_ON_TRUNCATED, nullptr);
    });
    if (!image) return nullptr;
    image = made_by([&](VipsImage **out) { return vips_autorot(image.get(), out, nullptr); });
    if (!image) return nullptr;
    // A picture with a colour profile of its own is converted from it, as a viewer shows it;
    // one without is taken as sRGB.
    if (vips_image_get_typeof(image.get(), VIPS_META_ICC_NAME) != 0) {
        image = made_by([&](VipsImage **out) {
            return vips_icc_transform(image.get(), out, "srgb", "embedded", TRUE, nullptr);
        });
        if (!image) return nullptr;
    }
    CopyPlan rest = plan;
    rest.shrink = 1;
    return fitted(std::move(image), rest);
}

// The GIF's first frame, fitted by plan.
Held<VipsImage> gif_pixels(VipsSource *source, const CopyPlan &plan) {
    Held<VipsImage> image = made_by([&](VipsImage **out) {
        return vips_gifload_source(source, out, "fail_on", VIPS_FAIL_ON_TRUNCATED, nullptr);
    });
    if (!image) return nullptr;
    return fitted(std::move(image), plan);
}

// Reads the next length bytes of source into bytes; false when it ends before.
bool read_exactly(VipsSource *source, std::size_t length, std::string &bytes) {
    bytes.assign(length, '\0');
    for (std::size_t done = 0; done < length;) {
        const gint64 got = vips_source_read(source, bytes.data() + done, length - done);
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// The BMP of source decoded here (libvips' own reader of BMP is not trusted with what
// others wrote), read only as far as its last row and never beyond the file.
std::string bmp_of(VipsSource *source, BmpImage &image) {
    const gint64 length = vips_source_length(source);
    if (length < 0) return failure();
    std::string head;
    const auto head_length =
        std::min<std::size_t>(bmp_head_bytes, static_cast<std::size_t>(length));
    if (!read_exactly(source, head_length, head)) return failure();
    std::size_t needed = 0;
    if (std::string why = bmp_extent(head, needed); !why.empty()) return why;
    // Headers that claim more than the file holds are found out before any memory is taken.
    if (needed > static_cast<std::size_t>(length)) return "a BMP cut short";
    std::string rest;
    if (!read_exactly(source, needed - head.size(), rest)) return "a BMP cut short";
    head += rest;
    rest = {};
    return decode_bmp(head, image);
}

// The pixels of a decoded BMP, fitted within the copy's box.
Held<VipsImage> bmp_pixels(const BmpImage &bmp) {
    Held<VipsImage> image(vips_image_new_from_memory(
        bmp.pixels.data(), bmp.pixels.size(), bmp.width, bmp.height, bmp.bands, VIPS_FORMAT_UCHAR));
    if (!image) return nullptr;
    image = made_by([&](VipsImage **out) {
        return vips_copy(image.get(), out, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
    });
    if (!image) return nullptr;
    return fitted(std::move(image), plan_resample(bmp.width, bmp.height, copy_width, copy_height));
}

// The copy's pixels of the picture of kind on source; why it is left out when none.
Held<VipsImage> copy_pixels(VipsSource *source, PictureKind kind, std::string &why) {
    if (kind == PictureKind::bmp) {
        BmpImage bmp;
        if (why = bmp_of(source, bmp); !why.empty()) return nullptr;
        Held<VipsImage> pixels = bmp_pixels(bmp);
        if (!pixels) why = failure();
        return pixels;
    }
    const Header h = header_of(source, kind);
    if (!h.image) {
        why = h.reason;
        return nullptr;
    }
    Held<VipsImage> pixels =
        kind == PictureKind::jpeg ? jpeg_pixels(source, h.plan) : gif_pixels(source, h.plan);
    if (!pixels) why = failure();
    return pixels;
}

} // namespace

std::string start_image_library(const char *program) {
    if (vips_init(program) != 0) return failure();
    g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, no_warning, nullptr);
    // Only the JPEG and GIF loaders are called by name; no other loader that libvips itself marks
    // as unsafe with what others wrote may run at all.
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

long long decode_bytes(int fd, PictureKind kind) {
    const Held<VipsSource> source(vips_source_new_from_descriptor(fd));
    if (!source) return 0;
    if (kind == PictureKind::bmp) {
        // The file's rows, then the decoded pixels with an alpha band, a few times over.
        std::string head;
        std::size_t needed = 0;
        const PictureSize size =
            read_exactly(source.get(), bmp_head_bytes, head) && bmp_extent(head, needed).empty()
                ? header_size(head)
                : PictureSize{};
        // A file is never read beyond its end, whatever its header claims.
        const long long length = std::max<gint64>(vips_source_length(source.get()), 0);
        vips_error_clear();
        return std::min(static_cast<long long>(needed), length) +
               4LL * size.width * size.height * 3;
    }
    const Header h = header_of(source.get(), kind);
    if (!h.image) {
        vips_error_clear();
        return 0;
    }
    return decode_memory(vips_image_get_width(h.image.get()), vips_image_get_height(h.image.get()),
                         kind == PictureKind::gif ? 4 : vips_image_get_bands(h.image.get()),
                         progressive(h.image.get()), h.plan);
}

std::string make_web_image(int fd, PictureKind kind, bool with_copy, WebImage &out) {
    // libvips reads from a copy of the descriptor, which it closes when done.
    const Held<VipsSource> source(vips_source_new_from_descriptor(fd));
    if (!source) return failure();
    // Decoded once into memory: the copy and the thumbnail are both made from these pixels.
    std::string why;
    const Held<VipsImage> pixels = copy_pixels(source.get(), kind, why);
    if (!pixels) return why;
    WebImage made;
    made.png = vips_image_hasalpha(pixels.get()) != 0;
    made.width = vips_image_get_width(pixels.get());
    made.height = vips_image_get_height(pixels.get());
    if (with_copy) {
        made.copy = encoded(pixels.get());
        if (made.copy.empty()) return failure();
    }
    Held<VipsImage> small;
    if (made.height > thumb_height) {
        const double scale = static_cast<double>(thumb_height) / made.height;
        small = resized(pixels.get(), scale, scale);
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

namespace {

// A reason put into room bytes at reason, cut to fit.
void put_reason(std::string_view why, char *reason, std::size_t room) {
    const std::size_t length = std::min(why.size(), room - 1);
    std::memcpy(reason, why.data(), length);
    reason[length] = '\0';
}

// Bytes handed over in the C library's memory; false when it has none to give.
bool handed_over(const std::string &bytes, char *&to, std::size_t &size) {
    to = static_cast<char *>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (to == nullptr) return false;
    std::memcpy(to, bytes.data(), bytes.size());
    size = bytes.size();
    return true;
}

bool start_entry(const char *program, char *reason, std::size_t room) {
    try {
        const std::string why = web::start_image_library(program);
        put_reason(why, reason, room);
        return why.empty();
    } catch (const std::bad_alloc &) {
        put_reason(std::strerror(ENOMEM), reason, room);
        return false;
    }
}

bool make_entry(int fd, web::PictureKind kind, bool with_copy, web::ModuleImage *out) {
    try {
        web::WebImage image;
        if (const std::string why = web::make_web_image(fd, kind, with_copy, image); !why.empty()) {
            put_reason(why, out->reason, sizeof out->reason);
            return false;
        }
        if ((with_copy && !handed_over(image.copy, out->copy, out->copy_size)) ||
            !handed_over(image.thumb, out->thumb, out->thumb_size)) {
            put_reason(std::strerror(ENOMEM), out->reason, sizeof out->reason);
            return false;
        }
        out->png = image.png;
        out->width = image.width;
        out->height = image.height;
        out->thumb_width = image.thumb_width;
        out->thumb_height = image.thumb_height;
        return true;
    } catch (const std::bad_alloc &) {
        put_reason(std::strerror(ENOMEM), out->reason, sizeof out->reason);
        return false;
    }
}

long long decode_bytes_entry(int fd, web::PictureKind kind) {
    try {
        return web::decode_bytes(fd, kind);
    } catch (const std::bad_alloc &) {
        return 0;
    }
}

} // namespace

const web::ImageLibrary *snapleaf_web_images() {
    static constexpr web::ImageLibrary library{start_entry, make_entry, decode_bytes_entry,
                                               web::end_image_thread};
    return &library;
}
