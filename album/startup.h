// The first stage of a run: banner, root name, derived names, report guard, files opened.
#pragma once

#include "album/options.h"
#include "album/run.h"

namespace album {

/// Shows the banner, takes the root name from options (a run's root) or the prompt, sets
/// run's IFN, FNROOT and MFN, guards and creates the report MFL, sets MCOUNT to 0 and opens the
/// caption file IFL. Ends the program (status 0) on a refused overwrite, a caption file
/// that is the report itself (also through a link that resolves only once the report is
/// created), a report or caption file that is a pipe or socket or a link of another user, or
/// a missing caption file, which standard error then names with the system's reason (or, for a
/// root that ends in ".txt", names the root meant); an old report that is empty is replaced
/// without the question. An I/O failure ends it with the error report.
void STARTUP(Run &run, const Options &options);

} // namespace album
