// The full name of a file or pattern.
#pragma once

#include <string>
#include <string_view>

namespace host {

/// The absolute form of the program's own name or pattern: its "\" made "/" (the current
/// directory's name is taken as it is), the current directory before a relative name, ".",
/// ".." and repeated separators resolved on the text alone (links are not followed), never
/// cut. When the current directory's absolute name cannot be had, the name resolved relative
/// to it ("." for the directory itself). No error.
std::string FEXPAND(std::string_view name);

/// A file name resolved on its text as above, "\" kept, against the absolute directory cwd,
/// or relative to an unknown one when cwd is empty: pure, for tests and for comparing names.
std::string expand_path(std::string_view name, std::string_view cwd);

/// The current directory's absolute name at any length; empty when it cannot be had (it has
/// been removed, or a folder above it may not be read).
std::string current_folder();

} // namespace host
