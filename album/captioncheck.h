// --check: the caption file reconciled with the folder as a run does it, for a person to
// read and a script to test, writing nothing.
#pragma once

#include "album/run.h"

#include <string>
#include <vector>

namespace album {

/// What the check of a caption file against the folder found.
struct CheckOutcome {
    std::string findings; ///< the lines --check prints: the counts, then the unlisted pictures
    int status;           ///< 0 when everything matches, else 1
    /// For each entry of FFNAMS (index i - 1 for entry i): the name of its picture as spelt
    /// on disk, empty when it has none.
    std::vector<std::string> pictures;
};

/// Checks ROOT.txt against the current folder as check_captions does, with run, and returns
/// what it found, printing nothing; leaves run's FNAMS and FFNAMS filled and IFL bound and
/// closed. Ends the program with status 2 after a complaint on standard error when the
/// caption file cannot be read or the folder cannot be listed or holds MAXFN or more images.
CheckOutcome check_findings(Run &run, const std::string &root);

/// Reconciles ROOT.txt (root followed by ".txt", into run's IFN and IFL) with the images of the
/// current folder exactly as a run does (the same listing, caption rules and bounds), but
/// writes no report and no page, asks nothing and needs no terminal. Writes on standard
/// output one line per finding, in caption-file order and then name order: each caption
/// name without a picture with its line, each picture without a caption, and the hints
/// where the file's shape is the likely cause, a near name where there is one, and each line
/// longer than the plain pages keep; then a line with the counts, and one with the pictures
/// of endings the listing does not take, when there are any. Returns the exit status: 0 when
/// everything matches, 1 when anything is unmatched or beyond the names a run reconciles. Ends the
/// program with status 2 after a complaint on standard error when the caption file cannot be read,
/// the folder cannot be listed or holds MAXFN or more images, or standard output takes nothing.
int check_captions(Run &run, const std::string &root);

} // namespace album
