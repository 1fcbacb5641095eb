// The companions of snapleaf: a program started in its place, installed beside it or in the
// folder of the programs that only snapleaf runs, and a module that such a program loads
// from its own folder only when it needs it.
#pragma once

#include <string>
#include <vector>

namespace host {

/// Replaces this program with the program name, given args after its own name: the one in
/// the folder of the running program (as in a build folder), else the one in
/// ../libexec/snapleaf/ from there (as installed). Returns only when neither can be started;
/// errno then says why. The environment passes on unchanged.
void exec_companion(const std::string &name, const std::vector<std::string> &args);

/// Loads the shared module name from the folder of the running program, all its symbols
/// bound at once, and returns the address of its symbol entry; the module stays loaded
/// until the program ends. Returns nullptr when it cannot, why then holding the loader's
/// reason. No error is left pending.
void *load_companion_module(const std::string &name, const char *entry, std::string &why);

} // namespace host
