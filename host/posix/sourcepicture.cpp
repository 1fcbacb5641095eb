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
    source.refused = opened.refused != Refusal::none;
    if (opened.fd < 0) return source;
    if (!S_ISREG(opened.st.st_mode)) {
        source.err = S_ISDIR(opened.st.st_mode) ? EISDIR : EINVAL;
        source.fd = OwnedFd();
        return source;
    }
    source.stamp = stamp_of(opened.st);
    return source;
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
