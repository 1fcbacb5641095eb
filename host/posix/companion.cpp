#include "host/posix/companion.h"

#include "host/base/pathparts.h"

#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace host {

namespace {

// The folder of the running program, as the system found it; empty when it cannot say.
std::string program_folder() {
    char self[PATH_MAX];
    const ssize_t got = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (got <= 0) return {};
    return folder_part(std::string_view(self, static_cast<std::size_t>(got)));
}

} // namespace

void exec_companion(const std::string &name, const std::vector<std::string> &args) {
    const std::string folder = program_folder();
    if (folder.empty()) return;
    std::vector<std::string> words{name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    argv.reserve(words.size() + 1);
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string beside = folder;
    beside.append("/").append(name);
    std::string installed = folder;
    installed.append("/../libexec/snapleaf/").append(name);
    for (const std::string &place : {beside, installed}) {
        ::execv(place.c_str(), argv.data());
        if (errno != ENOENT) return;
    }
}

void *load_companion_module(const std::string &name, const char *entry, std::string &why) {
    std::string path = program_folder();
    path.append("/").append(name);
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
