/*
 * Builds small libvips pipelines that write test pictures to disk, and opens picture files again
 * to report what they hold. Each public function first calls start, since libvips must be
 * initialised before other use. A writer chains operations whose results are held as Image, so
 * references are released even when a later step throws, and the save at the end pulls the pixels
 * through the chain. Failures become exceptions carrying the text of libvips's process-wide error
 * buffer, except in look_at_jpeg, which reports an unopenable file in its result.
 */
#include "tests/testjpeg.h"

#include "tests/fakes.h"

#include <glib-object.h>
#include <vips/vips.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace testing_support {

namespace {

void start() {
    static std::once_flag started;
    // A throw leaves the flag unset, so the next caller tries again instead of going on with an
    // uninitialised library.
    std::call_once(started, [] {
        if (vips_init("snapleaf_tests") != 0) throw std::runtime_error("libvips does not start");
    });
}

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Image = std::unique_ptr<VipsImage, Unref>;

// Takes over the caller's reference to image; the Image returned gives it up on destruction.
Image checked(VipsImage *image, int result) {
    if (result != 0 || image == nullptr) throw std::runtime_error(vips_error_buffer());
    return Image(image);
}

} // namespace

void put_jpeg(const std::string &name, const CameraShot &shot) {
    start();
    VipsImage *out = nullptr;
    // A picture with something in it: a gradient, or noise that no encoder can shrink.
    Image base = shot.noisy ? checked(out, vips_gaussnoise(&out, shot.width, shot.height, "mean",
                                                           128.0, "sigma", 60.0, nullptr))
                            : checked(out, vips_xyz(&out, shot.width, shot.height, nullptr));
    VipsImage *three = nullptr;
    VipsImage *in[3] = {base.get(), base.get(), base.get()};
    Image rgb = checked(three, vips_bandjoin(in, &three, 3, nullptr));
    VipsImage *bytes = nullptr;
    Image pixels = checked(bytes, vips_cast_uchar(rgb.get(), &bytes, nullptr));
    VipsImage *tagged = nullptr;
    Image shot_image = checked(tagged, vips_copy(pixels.get(), &tagged, "interpretation",
                                                 VIPS_INTERPRETATION_sRGB, nullptr));
    // Only a tag: the pixels stay as they are. A 400 by 300 shot with orientation 6 is stored 400
    // wide and shown 300 by 400.
    vips_image_set_int(shot_image.get(), "orientation", shot.orientation);
    vips_image_set_string(shot_image.get(), "exif-ifd0-Make", "SnapCam");
    vips_image_set_string(shot_image.get(), "exif-ifd3-GPSLatitudeRef", "N");
    // Degrees, minutes and seconds as EXIF rationals: 52 + 31/60 + 12/3600 = 52.52 degrees.
    vips_image_set_string(shot_image.get(), "exif-ifd3-GPSLatitude", "52/1 31/1 12/1");
    if (vips_jpegsave(shot_image.get(), name.c_str(), "Q", 90, "interlace", shot.progressive,
                      nullptr) != 0)
        throw std::runtime_error(vips_error_buffer());
}

void put_png(const std::string &name) {
    start();
    VipsImage *out = nullptr;
    const Image pixels = checked(out, vips_black(&out, 16, 16, nullptr));
    void *bytes = nullptr;
    std::size_t length = 0;
    if (vips_pngsave_buffer(pixels.get(), &bytes, &length, nullptr) != 0)
        throw std::runtime_error(vips_error_buffer());
    const std::unique_ptr<void, decltype(&g_free)> held(bytes, g_free);
    // The explicit length keeps the zero bytes that PNG data contains.
    put_file(name, std::string(static_cast<const char *>(bytes), length));
}

void put_colour_jpeg(const std::string &name, std::array<int, 3> srgb, const std::string &profile) {
    start();
    VipsImage *out = nullptr;
    const Image black = checked(out, vips_black(&out, 64, 48, "bands", 3, nullptr));
    const double ones[3] = {1, 1, 1};
    const double colour[3] = {static_cast<double>(srgb[0]), static_cast<double>(srgb[1]),
                              static_cast<double>(srgb[2])};
    // Computes 0 * 1 + colour for each band, so every pixel gets exactly srgb; uchar keeps the
    // result at 8 bits.
    const Image flat =
        checked(out, vips_linear(black.get(), &out, ones, colour, 3, "uchar", TRUE, nullptr));
    Image tagged = checked(
        out, vips_copy(flat.get(), &out, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr));
    if (!profile.empty())
        tagged = checked(
            out, vips_icc_export(tagged.get(), &out, "output_profile", profile.c_str(), nullptr));
    if (vips_jpegsave(tagged.get(), name.c_str(), "Q", 95, nullptr) != 0)
        throw std::runtime_error(vips_error_buffer());
}

void put_gif(const std::string &name, int width, int height, int frames, bool transparent) {
    start();
    VipsImage *out = nullptr;
    // The frames are stacked in one tall image: 3 frames of height 10 make 30 rows, which the page
    // height set below cuts at rows 10 and 20.
    const Image xy = checked(out, vips_xyz(&out, width, height * frames, nullptr));
    const Image x = checked(out, vips_extract_band(xy.get(), &out, 0, nullptr));
    VipsImage *in[4] = {x.get(), x.get(), x.get(), nullptr};
    Image rgb = checked(out, vips_bandjoin(in, &out, 3, nullptr));
    // The cast clips, so columns past 255 all stay at 255. Replacing rgb is allowed because a
    // libvips result keeps its own references to its inputs.
    rgb = checked(out, vips_cast_uchar(rgb.get(), &out, nullptr));
    if (transparent) {
        // The comparison yields 255 or 0, used as alpha. It is strict: at width 10, columns 0 to 5
        // are clear and 6 to 9 opaque.
        const Image opaque = checked(out, vips_more_const1(x.get(), &out, width / 2.0, nullptr));
        VipsImage *with[2] = {rgb.get(), opaque.get()};
        rgb = checked(out, vips_bandjoin(with, &out, 2, nullptr));
    }
    Image tagged = checked(
        out, vips_copy(rgb.get(), &out, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr));
    vips_image_set_int(tagged.get(), VIPS_META_PAGE_HEIGHT, height);
    if (vips_gifsave(tagged.get(), name.c_str(), nullptr) != 0)
        throw std::runtime_error(vips_error_buffer());
}

std::vector<double> centre_pixel(const std::string &name) {
    start();
    const Image image = checked(vips_image_new_from_file(name.c_str(), nullptr), 0);
    double *values = nullptr;
    int count = 0;
    // Integer halves: a 64 by 48 picture is read at (32, 24), a single pixel at (0, 0).
    if (vips_getpoint(image.get(), &values, &count, vips_image_get_width(image.get()) / 2,
                      vips_image_get_height(image.get()) / 2, nullptr) != 0)
        throw std::runtime_error(vips_error_buffer());
    const std::unique_ptr<double, decltype(&g_free)> held(values, g_free);
    // Copies one value per band before held frees the array.
    return {values, values + count};
}

JpegLook look_at_jpeg(const std::string &name) {
    start();
    JpegLook look;
    VipsImage *image =
        vips_image_new_from_file(name.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
    if (image == nullptr) {
        // The buffer accumulates messages, so this one would otherwise turn up in the text of a
        // later exception.
        vips_error_clear();
        return look;
    }
    const Image held(image);
    look.read = true;
    look.width = vips_image_get_width(image);
    look.height = vips_image_get_height(image);
    look.bands = vips_image_get_bands(image);
    look.pages = vips_image_get_n_pages(image);
    const char *loader = nullptr;
    // The string belongs to the image, so it is copied while held still keeps that alive.
    if (vips_image_get_string(image, "vips-loader", &loader) == 0) look.loader = loader;
    look.exif = vips_image_get_typeof(image, VIPS_META_EXIF_NAME) != 0;
    int interlaced = 0;
    // A missing field makes the call fail, which counts as not progressive.
    look.progressive = vips_image_get_int(image, "interlaced", &interlaced) == 0 && interlaced;
    return look;
}

} // namespace testing_support
