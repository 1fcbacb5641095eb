/*
 * The module is opened by a path built on program_folder, and its symbol looked up.
 */
#include "host/posix/companionmodule.h"

#include "host/posix/companion.h"

#include <dlfcn.h>

namespace host {

void *load_companion_module(const std::string &name, const char *entry, std::string &why) {
    std::string path = program_folder();
    path.append("/").append(name);
    // The slash in the path makes dlopen take this very file instead of searching the library
    // folders.
    void *module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        why = ::dlerror();
        return nullptr;
    }
    void *found = ::dlsym(module, entry);
    if (found == nullptr) why = std::string(entry) + " not found in " + path;
    return found;
}

} // namespace host
