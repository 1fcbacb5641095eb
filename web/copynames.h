// The names of the pictures' copies in the album's folder.
#pragma once

#include <string>
#include <vector>

namespace web {

/// The names of the copies of the pictures names (each once): their own, but in a folder
/// blind to case, where a.jpg and A.JPG would be one file, each after the first of a spelling
/// takes "~2", "~3", ... before its ending, avoiding every other picture's own name too, so
/// that two pictures never share a copy. No error.
std::vector<std::string> copy_names(const std::vector<std::string> &names, bool case_blind);

} // namespace web
