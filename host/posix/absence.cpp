/*
 * A fresh stat supplies the reason through errno; when it succeeds there is no errno to use, so a
 * folder is worded as EISDIR and anything else as ENOENT.
 */
#include "host/posix/absence.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace host {

std::string why_absent(std::string_view name) {
    const std::string path(name);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return std::strerror(S_ISDIR(st.st_mode) ? EISDIR : ENOENT);
    return std::strerror(errno);
}

} // namespace host
