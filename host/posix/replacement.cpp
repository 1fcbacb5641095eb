#include "host/posix/replacement.h"

#include "host/posix/writeall.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <fcntl.h>
#include <stdio.h> // renameat2
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// A name of a replacement: a file's name in its folder, possibly below a subfolder of it.
constexpr std::size_t name_room = NAME_MAX + 384;
using Name = std::array<char, name_room + 1>;

// How a slot stands. A signal handler and the other threads read the table, so a slot is
// claimed first, its names filled in, and only then marked live.
enum SlotState : int { free_slot, claimed, live };

// One replacement under way.
struct Slot {
    std::atomic<int> state{free_slot}; // free_slot, claimed or live; lock-free, so a signal
                                       // handler may read it
    int folder = -1;                   // the folder of both names, owned by the slot
    Name temp{};                       // the temporary file's name, NUL-terminated
    Name last{};                       // the name it replaces
    bool no_replace = false;           // it takes the name only when nothing bears it
};

// Every replacement under way: a run has three at most, a web album one a worker.
std::array<Slot, 64> slots;
std::atomic<unsigned> counter{0}; // temporary names made so far

// The process's umask, read once while the program starts on its one thread: reading it
// means setting it, which other threads' new files must not meet.
mode_t read_umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
const mode_t new_file_mode = 0666 & ~read_umask(); // what a new file's bits become

// The temporary name for last (a name, or a subfolder and a name): hidden, beside it, unique
// to the process and the replacement.
void temporary_name(Name &temp, std::string_view last) {
    const std::size_t slash = last.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? "" : last.substr(0, slash + 1);
    const std::string_view file = last.substr(folder.size()).substr(0, NAME_MAX - 24);
    static const long pid = ::getpid();
    char *at = temp.data();
    const auto put = [&at](std::string_view part) { at = std::copy(part.begin(), part.end(), at); };
    put(folder);
    put(".");
    put(file);
    put(".");
    at = std::to_chars(at, temp.data() + temp.size(), pid).ptr;
    put("-");
    at = std::to_chars(at, temp.data() + temp.size(), counter.fetch_add(1) + 1).ptr;
    put(".tmp");
    *at = '\0';
}

void close_folder(int fd) {
    if (fd >= 0) ::close(fd); // AT_FDCWD, the current folder, is no descriptor to close
}

void end(Slot &s) {
    close_folder(s.folder);
    s.folder = -1;
    s.state.store(free_slot);
}

Slot *claim() {
    for (Slot &s : slots) {
        int expected = free_slot;
        if (s.state.compare_exchange_strong(expected, claimed)) return &s;
    }
    return nullptr;
}

} // namespace

Begun begin_replacement(int folder, std::string_view last, int keep_mode, bool no_replace) {
    Slot *slot = last.size() > name_room - 32 ? nullptr : claim();
    if (slot == nullptr) {
        close_folder(folder);
        return {-1, -1, last.size() > name_room - 32 ? ENAMETOOLONG : EMFILE};
    }
    for (int tries = 0; tries < 100; ++tries) {
        temporary_name(slot->temp, last);
        // The descriptor is closed in the child of an exec, and the open never waits.
        const int fd =
            ::openat(folder, slot->temp.data(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            const int err = errno;
            close_folder(folder);
            slot->state.store(free_slot);
            return {-1, -1, err};
        }
        // A replaced file keeps its own permission bits, whatever the umask says.
        if (keep_mode >= 0 && static_cast<mode_t>(keep_mode) != new_file_mode)
            ::fchmod(fd, static_cast<mode_t>(keep_mode));
        last.copy(slot->last.data(), last.size());
        slot->last[last.size()] = '\0';
        slot->folder = folder;
        slot->no_replace = no_replace;
        slot->state.store(live);
        return {static_cast<int>(slot - slots.data()), fd, 0};
    }
    close_folder(folder);
    slot->state.store(free_slot);
    return {-1, -1, EEXIST};
}

int commit_replacement(int slot) {
    Slot &s = slots[static_cast<std::size_t>(slot)];
    if (s.state.load() != live) return 0;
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
    if (s.state.load() != live) return;
    ::unlinkat(s.folder, s.temp.data(), 0);
    end(s);
}

void drop_all_replacements() noexcept {
    for (Slot &s : slots) {
        int expected = live;
        if (s.state.compare_exchange_strong(expected, claimed)) {
            ::unlinkat(s.folder, s.temp.data(), 0);
            close_folder(s.folder);
            s.folder = -1;
            // Left claimed: the program is ending, and no later commit may take the slot.
        }
    }
}

int replace_whole(int folder, std::string_view last, std::string_view bytes,
                  const timespec *mtime) {
    const int own = folder == AT_FDCWD ? AT_FDCWD : ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (own == -1) return errno;
    const Begun b = begin_replacement(own, last, -1, false);
    if (b.fd < 0) return b.err;
    int err = write_all(b.fd, bytes);
    if (err == 0 && mtime != nullptr) {
        const timespec times[2] = {{0, UTIME_OMIT}, *mtime};
        if (::futimens(b.fd, times) != 0) err = errno;
    }
    // A full disk may show only when the file is closed (on a network file system).
    if (::close(b.fd) != 0 && err == 0 && errno != EINTR) err = errno;
    if (err != 0) {
        drop_replacement(b.slot);
        return err;
    }
    return commit_replacement(b.slot);
}

} // namespace host
