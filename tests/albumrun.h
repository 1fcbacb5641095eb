// Running the caption and album passes in-process on a caption file of a scratch folder.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

/// Writes ROOT.txt with the given text, binds the caption file as start-up does and runs
/// the caption name pass; returns the stored names.
std::vector<std::string> caption_run(const std::string &captions, const std::string &root = "trip");

/// Runs the album pass over the caption file bound by caption_run (or binds captions anew
/// when given) and returns what it showed on the console.
std::string album_run(const std::string &root = "trip", const std::string *captions = nullptr);

/// The image names of the album pages from ROOT.htm up the chain, as a browser reads the
/// escaped sources and links, upper-cased as the caption name pass stores them.
std::vector<std::string> page_images(const std::string &root = "trip");

/// s with every % and two hexadecimal digits turned into the byte they stand for, as a
/// browser reads a link.
std::string unescaped(const std::string &s);

} // namespace testing_support
