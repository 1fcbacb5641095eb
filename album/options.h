// The command line, read once: the options that every Linux program answers, --help (or -h)
// and --version, the two that work on the caption file alone, --init ROOT and --check ROOT,
// --web DIR ROOT, and the root name of a plain run.
#pragma once

#include "album/run.h"

#include <string>

namespace album {

/// What the command line asks for.
struct Options {
    /// What the program does: a run of the album builder, or one of the options.
    enum class Mode { run, help, version, init, check, web };
    Mode mode = Mode::run;   ///< help for --help and -h
    bool root_given = false; ///< a run: the command line gives the root (else it is asked for)
    /// A run: the first argument as given; --init, --check: the root after the option,
    /// stripped of blanks, never empty; --web: ROOT as given, never empty.
    std::string root;
    std::string web_folder; ///< --web: DIR, never empty
};

/// Reads the command line. The mode is that of the first argument when it is exactly
/// --help, -h, --version, --init, --check or --web; any other first argument (one starting
/// with "--" too), or none, makes a run, the first argument its root. Without the root
/// name that --init or --check needs, or the folder and root name of --web, complains on
/// standard error and ends the program with status 2.
Options parse_options();

/// Answers the options: prints the usage text or the program's name and version on
/// standard output, touching no file; runs --init or --check on the root (init_captions,
/// check_captions) with run, which ends the program; --web starts snapleaf-web in the
/// program's place, or ends the program with status 2 after a complaint when it is not
/// installed. Returns false, having done nothing, for a run. Ends through HALT with status
/// 2, as every option does, after a complaint on standard error when standard output cannot
/// take the help or version text.
bool answer_option(const Options &options, Run &run);

} // namespace album
