#include "host/posix/sourcepicture.h"

#include "host/posix/linkrule.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

SourceFile open_source(const std::string &name) {
    SourceFile source;
    RuleOpen opened = open_by_rule(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    source.fd = OwnedFd(opened.fd);
    source.err = opened.err;
    source.refused = opened.refused;
    if (opened.fd < 0) return source;
    if (!S_ISREG(opened.st.st_mode)) {
        source.err = S_ISDIR(opened.st.st_mode) ? EISDIR : EINVAL;
        source.fd = OwnedFd();
        return source;
    }
    source.stamp = stamp_of(opened.st);
    return source;
}

SourceFolder::SourceFolder() : shared_(shared_folder(AT_FDCWD)) {}

bool SourceFolder::look(const std::string &name, FileStamp &stamp) const {
    // What open_by_rule walks as one component: a name without a folder, and not . or ..,
    // which are folders and left to it.
    if (name.empty() || name.find('/') != std::string::npos) return false;
    struct stat st {};
    if (::fstatat(AT_FDCWD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return false;
    // What the rules refuse is for the open to refuse, and so is a file the user may not be
    // able to read.
    static const uid_t user = ::geteuid();
    if (refusal_in(st, false, shared_, false) != Refusal::none ||
        (user != 0 && (st.st_uid != user || (st.st_mode & S_IRUSR) == 0)))
        return false;
    stamp = stamp_of(st);
    return true;
}

int read_start(int fd, std::size_t most, std::string &bytes) {
    bytes.assign(most, '\0');
    for (;;) {
        const ssize_t got = ::pread(fd, bytes.data(), most, 0);
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return 0;
        }
        if (errno != EINTR) return errno;
    }
}

} // namespace host
