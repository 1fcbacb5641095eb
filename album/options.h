// The options that every Linux program answers, --help (or -h) and --version, and the two
// that work on the caption file alone: --init ROOT and --check ROOT.
#pragma once

namespace album {

/// When the first argument is exactly --help, -h or --version, prints the usage text or the
/// program's name and version on standard output and returns true, having touched no file.
/// When it is exactly --init or --check, runs that option on the root name that follows
/// (init_captions, check_captions), which ends the program; without a root name it
/// complains on standard error and ends the program with status 2. Any other first
/// argument (one starting with "--" too), or none, is left to the start-up as the root
/// name, and false is returned. Ends through HALT with status 2, as every option does, after
/// a complaint on standard error when standard output cannot take the help or version text.
bool answer_option();

} // namespace album
