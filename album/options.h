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
    /// A run: the first argument; --init, --check, --web: the root after the option, never
    /// empty. Stripped of blanks once, here.
    std::string root;
    std::string web_folder; ///< --web: DIR as given, never empty
};

/// Reads snapleaf's command line. The mode is that of the first argument when it is exactly
/// --help, -h, --version, --init, --check or --web; any other first argument (one starting
/// with "--" too), or none, makes a run, the first argument its root and any after it
/// passed over. An option given more or fewer arguments than it takes (an empty one, or a
/// root of blanks alone, is none) ends the program with status 2 after a complaint on
/// standard error that names the option's usage: "snapleaf: --check takes one root:
/// snapleaf --check ROOT".
Options parse_options();

/// Reads snapleaf-web's command line, DIR ROOT, as the arguments of --web, which starts it;
/// wrong arguments end the program as parse_options says of --web's.
Options parse_web_options();

/// Answers the options: prints the usage text or the program's name and version on
/// standard output, touching no file; runs --init or --check on the root (init_captions,
/// check_captions) with run; --web starts snapleaf-web in the program's place. Returns true
/// when the option ended well (status 0), and ends the program through HALT with any other
/// status: what --init or --check found, or 2 after a complaint on standard error when
/// snapleaf-web is not installed or standard output cannot take the help or version text.
/// Returns false, having done nothing, for a run.
bool answer_option(const Options &options, Run &run);

} // namespace album
