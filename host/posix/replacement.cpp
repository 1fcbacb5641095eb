#include "host/posix/replacement.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// One replacement under way. A signal handler reads the table, so a slot's names are plain
// characters and it counts as taken only once they are in place.
struct Slot {
    volatile std::sig_atomic_t taken = 0;  // the slot holds a replacement under way
    int folder = -1;                       // the folder of both names, owned by the slot
    std::array<char, NAME_MAX + 1> temp{}; // the temporary file's name, NUL-terminated
    std::array<char, NAME_MAX + 1> last{}; // the name it replaces
    bool no_replace = false;               // it takes the name only when nothing bears it
};

std::array<Slot, 8> slots; // every replacement under way; a run has three at most

// The temporary name for last: hidden, beside it, unique by the process and a counter.
void temporary_name(std::array<char, NAME_MAX + 1> &temp, std::string_view last, unsigned n) {
    const auto keep = static_cast<int>(std::min<std::size_t>(last.size(), NAME_MAX - 24));
    static const long pid = ::getpid();
    std::snprintf(temp.data(), temp.size(), ".%.*s.%ld-%u.tmp", keep, last.data(), pid, n);
}

void close_folder(int fd) {
    if (fd >= 0) ::close(fd); // AT_FDCWD, the current folder, is no descriptor to close
}

void end(Slot &s) {
    s.taken = 0;
    close_folder(s.folder);
    s.folder = -1;
}

} // namespace

Begun begin_replacement(int folder, std::string_view last, int keep_mode, bool no_replace) {
    Slot *free = nullptr;
    for (Slot &s : slots)
        if (s.taken == 0 && free == nullptr) free = &s;
    if (free == nullptr || last.size() > NAME_MAX) {
        close_folder(folder);
        return {-1, -1, free == nullptr ? EMFILE : ENAMETOOLONG};
    }
    static unsigned counter = 0;
    for (int tries = 0; tries < 100; ++tries) {
        temporary_name(free->temp, last, ++counter);
        // The descriptor is closed in the child of an exec, and the open never waits.
        const int fd =
            ::openat(folder, free->temp.data(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            const int err = errno;
            close_folder(folder);
            return {-1, -1, err};
        }
        // A replaced file keeps its own permission bits, whatever the umask says.
        if (keep_mode >= 0) ::fchmod(fd, static_cast<mode_t>(keep_mode));
        last.copy(free->last.data(), last.size());
        free->last[last.size()] = '\0';
        free->folder = folder;
        free->no_replace = no_replace;
        free->taken = 1;
        return {static_cast<int>(free - slots.data()), fd, 0};
    }
    close_folder(folder);
    return {-1, -1, EEXIST};
}

int commit_replacement(int slot) {
    Slot &s = slots[static_cast<std::size_t>(slot)];
    if (s.taken == 0) return 0;
    int err = 0;
    if (s.no_replace) {
        // Fails on any entry of the name, a dangling link included. A file system that cannot
        // rename so is asked for a second name instead, which fails alike.
        if (::renameat2(s.folder, s.temp.data(), s.folder, s.last.data(), RENAME_NOREPLACE) != 0)
            err = errno;
        if (err == EINVAL) {
            err = ::linkat(s.folder, s.temp.data(), s.folder, s.last.data(), 0) == 0 ? 0 : errno;
            ::unlinkat(s.folder, s.temp.data(), 0);
        } else if (err != 0) {
            ::unlinkat(s.folder, s.temp.data(), 0);
        }
    } else if (::renameat(s.folder, s.temp.data(), s.folder, s.last.data()) != 0) {
        err = errno;
        ::unlinkat(s.folder, s.temp.data(), 0);
    }
    end(s);
    return err;
}

void drop_replacement(int slot) {
    Slot &s = slots[static_cast<std::size_t>(slot)];
    if (s.taken == 0) return;
    ::unlinkat(s.folder, s.temp.data(), 0);
    end(s);
}

void drop_all_replacements() noexcept {
    for (Slot &s : slots)
        if (s.taken != 0) {
            s.taken = 0;
            ::unlinkat(s.folder, s.temp.data(), 0);
            close_folder(s.folder);
        }
}

} // namespace host
