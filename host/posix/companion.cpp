/*
 * The running program's folder, read from /proc, is the base for the two places where
 * exec_companion tries to start the companion.
 */
#include "host/posix/companion.h"

#include "host/base/pathparts.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace host {

std::string program_folder() {
    char self[PATH_MAX];
    const ssize_t got = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (got <= 0) return {};
    // readlink adds no terminating zero, so the length has to come from got.
    return folder_part(std::string_view(self, static_cast<std::size_t>(got)));
}

void exec_companion(const std::string &name, const std::vector<std::string> &args) {
    const std::string folder = program_folder();
    if (folder.empty()) return;
    std::vector<std::string> words{name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // argv points into the strings of words, which must stay unchanged until execv.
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
        // execv returns only on failure, and only a missing file leads on to the second place;
        // EACCES, for instance, ends the search with errno kept.
        if (errno != ENOENT) return;
    }
}

} // namespace host
