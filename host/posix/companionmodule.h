// A module that a companion program of snapleaf loads from its own folder, only when it
// needs what the module holds.
#pragma once

#include <string>

namespace host {

/// Loads the shared module name from the folder of the running program, all its symbols
/// bound at once, and returns the address of its symbol entry; the module stays loaded
/// until the program ends. Returns nullptr when it cannot, why then holding the loader's
/// reason. No error is left pending.
void *load_companion_module(const std::string &name, const char *entry, std::string &why);

} // namespace host
