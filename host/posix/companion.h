// Starting a companion program of snapleaf in its place: one that is installed beside it,
// or in the folder of the programs that only snapleaf runs.
#pragma once

#include <string>
#include <vector>

namespace host {

/// Replaces this program with the program name, given args after its own name: the one in
/// the folder of the running program (as in a build folder), else the one in
/// ../libexec/snapleaf/ from there (as installed). Returns only when neither can be started;
/// errno then says why. The environment passes on unchanged.
void exec_companion(const std::string &name, const std::vector<std::string> &args);

/// The folder of the running program, as the system found it; empty when it cannot say.
/// No error.
std::string program_folder();

} // namespace host
