// The program's side of the image module: its plain C answers taken into the program's own
// types, and the module's memory given back.
#pragma once

#include "web/webimage.h"

#include <string>

namespace web {

/// Starts the module's image library for program. Returns an empty text, or why it
/// cannot start.
std::string start_images(const ImageLibrary &images, const char *program);

/// Makes the web copy and thumbnail of the picture of kind open on fd with the module, as
/// make_web_image does: an empty text and out filled, or why the picture is left out.
std::string make_image(const ImageLibrary &images, int fd, PictureKind kind, bool with_copy,
                       WebImage &out);

} // namespace web
