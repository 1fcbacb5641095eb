// Running the caption and album passes in-process on a caption file of a scratch folder.
#pragma once

#include "album/run.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

/// What the caption name pass left.
struct CaptionRun {
    std::vector<std::string> names;    // the names it stored, in order
    std::string shown;                 // what it showed on the console
    std::unique_ptr<album::Run> state; // the run as the pass left it
};

/// Writes ROOT.txt with the given text, binds the caption file of a fresh run as start-up
/// does and runs the caption name pass.
CaptionRun caption_run(const std::string &captions, const std::string &root = "trip");

/// Writes ROOT.txt with the given text, binds it in a fresh run as start-up does and runs
/// the album pass over it; returns what the pass showed on the console.
std::string album_run(const std::string &captions, const std::string &root = "trip");

/// s with every % and two hexadecimal digits turned into the byte they stand for, as a
/// browser reads a link.
std::string unescaped(const std::string &s);

} // namespace testing_support
