// The options that every Linux program answers: --help (or -h) and --version.
#pragma once

namespace album {

/// When the first argument is exactly --help, -h or --version, prints the usage text or the
/// program's name and version on standard output and returns true, having touched no file.
/// Any other first argument (one starting with "--" too), or none, is left to the start-up
/// as the root name, and false is returned. Ends through HALT with 101 (write error) when
/// standard output cannot take the text.
bool answer_option();

} // namespace album
