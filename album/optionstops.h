// How --init and --check speak of trouble: one line on standard error, "snapleaf: ", what
// it is about, ": " and what is wrong, as the system's own tools say it; most trouble then
// ends the program with exit status 2.
#pragma once

#include "album/run.h"

#include <string_view>

namespace album {

/// Writes "snapleaf: ", subject (its control bytes shown as "?"), ": ", text and LF to
/// standard error. A failure to write is passed over: there is nowhere else to say it.
/// No error.
void complain(std::string_view subject, std::string_view text);

/// Complains of cause ("name: reason", as an I/O error gives it) and ends the program with
/// status 2.
[[noreturn]] void stop_with(std::string_view cause);

/// Lists the current folder's images into run as a run does (list_images); when the folder cannot
/// be listed, or holds MAXFN or more images, complains of it and ends the program with status 2.
void list_images_or_stop(Run &run);

/// Writes text to standard output; when it takes nothing, complains of it and ends the
/// program with status 2.
void print_or_stop(std::string_view text);

} // namespace album
