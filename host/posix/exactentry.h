// Whether a folder holds an entry of exactly a name, byte for byte: on a folder that is blind
// to case (exFAT, FAT) a name reaches the file of any name that differs from it in case only.
#pragma once

#include <string>

namespace host {

/// True when the folder reached from the open folder fd by the folder part of path (none,
/// or one name such as thumbs, not followed when a link) holds an entry named exactly as the
/// last component of path. No error.
bool has_exact_entry(int fd, const std::string &path);

/// True when the open folder fd is blind to case: its entry thumbs (which must be there) is
/// reached as THUMBS too, though it holds no entry of that spelling. No error.
bool is_case_blind(int fd);

} // namespace host
