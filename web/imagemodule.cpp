#include "web/imagemodule.h"

#include <cstdlib>
#include <memory>
#include <utility>

namespace web {

namespace {

// The module's bytes, given back to the C library when they go.
struct Free {
    void operator()(char *p) const { std::free(p); }
};
using ModuleBytes = std::unique_ptr<char, Free>;

} // namespace

std::string start_images(const ImageLibrary &images, const char *program) {
    char reason[module_reason_room] = {};
    if (images.start(program, reason, sizeof reason)) return {};
    return reason;
}

std::string make_image(const ImageLibrary &images, int fd, PictureKind kind, bool with_copy,
                       WebImage &out) {
    ModuleImage made;
    const bool done = images.make(fd, kind, with_copy, &made);
    // Held at once, made or not: a failure part-way may have handed some over.
    const ModuleBytes copy(made.copy);
    const ModuleBytes thumb(made.thumb);
    if (!done) return made.reason[0] == '\0' ? "not a picture that can be read" : made.reason;
    WebImage image;
    if (copy) image.copy.assign(copy.get(), made.copy_size);
    if (thumb) image.thumb.assign(thumb.get(), made.thumb_size);
    image.png = made.png;
    image.width = made.width;
    image.height = made.height;
    image.thumb_width = made.thumb_width;
    image.thumb_height = made.thumb_height;
    out = std::move(image);
    return {};
}

} // namespace web
