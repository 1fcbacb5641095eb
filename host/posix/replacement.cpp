#include "host/posix/replacement.h"

#include "host/posix/writeall.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <dirent.h>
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
    int unnamed = -1;                  // the file while it has no name (O_TMPFILE), else -1;
                                       // the caller's descriptor, which the slot does not own
    Name temp{};                       // the temporary name, NUL-terminated; empty while none
                                       // is given
    Name last{};                       // the name it replaces
    bool no_replace = false;           // it takes the name only when nothing bears it
};

// Every replacement under way: a run has three at most, a web album one a worker.
std::array<Slot, 64> slots;
std::atomic<unsigned> counter{0}; // temporary names made so far

// An unnamed file is given its name from its descriptor, or, where the kernel refuses that
// without privilege, through its entry in /proc, which needs none; where /proc is not
// mounted, files are made under a temporary name instead.
bool can_name_unnamed() {
    static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
    return proc;
}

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

// Gives the slot a fresh temporary name. The slot is marked live before the file of that name
// is made, so that a signal at any moment after removes it; until then the handler, which
// would find the name half written, passes the slot by.
void name_slot(Slot &s) {
    s.state.store(claimed);
    temporary_name(s.temp, {s.last.data()});
    s.state.store(live);
}

void close_folder(int fd) {
    if (fd >= 0) ::close(fd); // AT_FDCWD, the current folder, is no descriptor to close
}

void end(Slot &s) {
    close_folder(s.folder);
    s.folder = -1;
    s.unnamed = -1;
    s.temp[0] = '\0';
    s.state.store(free_slot);
}

Slot *claim() {
    for (Slot &s : slots) {
        int expected = free_slot;
        if (s.state.compare_exchange_strong(expected, claimed)) return &s;
    }
    return nullptr;
}

// The folder of last inside the slot's folder: "." or last's subfolder part.
std::string_view folder_part(std::string_view last) {
    const std::size_t slash = last.rfind('/');
    return slash == std::string_view::npos ? std::string_view(".") : last.substr(0, slash);
}

// Makes the slot's file without a name where the file system can; -1 with errno otherwise.
int open_unnamed(const Slot &s) {
    if (!can_name_unnamed()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const std::string_view last{s.last.data()};
    const std::string_view part = folder_part(last);
    Name folder{};
    part.copy(folder.data(), part.size());
    return ::openat(s.folder, folder.data(), O_WRONLY | O_TMPFILE | O_CLOEXEC | O_NOCTTY, 0666);
}

// Whether the kernel names an unnamed file straight from its descriptor for this process:
// since Linux 6.10 it does for the file's own opener, before only with privilege.
std::atomic<bool> empty_path_links{true};

// Gives the unnamed file of s the name to (its last name, or its temporary one): 0 or errno.
int link_unnamed(const Slot &s, const char *to) {
    if (empty_path_links.load(std::memory_order_relaxed)) {
        if (::linkat(s.unnamed, "", s.folder, to, AT_EMPTY_PATH) == 0) return 0;
        if (errno != ENOENT) return errno;
    }
    std::array<char, 32> proc{};
    constexpr std::string_view prefix = "/proc/self/fd/";
    char *at = std::copy(prefix.begin(), prefix.end(), proc.data());
    *std::to_chars(at, proc.data() + proc.size() - 1, s.unnamed).ptr = '\0';
    if (::linkat(AT_FDCWD, proc.data(), s.folder, to, AT_SYMLINK_FOLLOW) != 0) return errno;
    // Refused from the descriptor, named through /proc: an older kernel, which the later
    // files go to at once.
    empty_path_links.store(false, std::memory_order_relaxed);
    return 0;
}

// Commits the unnamed file of s: linked in as its name when nothing bears it, else (unless it
// may take a free name only) under a temporary name renamed over it. 0 or errno.
int commit_unnamed(Slot &s) {
    const int err = link_unnamed(s, s.last.data());
    if (err != EEXIST || s.no_replace) return err;
    for (int tries = 0; tries < 100; ++tries) {
        name_slot(s);
        if (const int link = link_unnamed(s, s.temp.data()); link == EEXIST) {
            continue;
        } else if (link != 0) {
            return link;
        }
        if (::renameat(s.folder, s.temp.data(), s.folder, s.last.data()) == 0) return 0;
        const int rename = errno;
        ::unlinkat(s.folder, s.temp.data(), 0);
        return rename;
    }
    return EEXIST;
}

// Commits the named temporary file of s. 0 or errno, the temporary file removed on failure.
int commit_named(Slot &s) {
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
    return err;
}

} // namespace

Begun begin_replacement(int folder, std::string_view last, int keep_mode, bool no_replace) {
    Slot *slot = last.size() > name_room - 32 ? nullptr : claim();
    if (slot == nullptr) {
        close_folder(folder);
        return {-1, -1, last.size() > name_room - 32 ? ENAMETOOLONG : EMFILE};
    }
    last.copy(slot->last.data(), last.size());
    slot->last[last.size()] = '\0';
    slot->temp[0] = '\0';
    slot->folder = folder;
    slot->no_replace = no_replace;
    slot->unnamed = -1;
    // The descriptor is closed in the child of an exec, and the open never waits.
    int fd = open_unnamed(*slot);
    if (fd >= 0) {
        slot->unnamed = fd;
        slot->state.store(live);
    }
    // A file system without unnamed files gets a temporary name.
    const bool named = fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
    for (int tries = 0; named && tries < 100; ++tries) {
        name_slot(*slot);
        fd = ::openat(folder, slot->temp.data(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0) {
        const int err = errno;
        end(*slot);
        return {-1, -1, err};
    }
    // A replaced file keeps its own permission bits, whatever the umask says. (Reading the
    // umask to spare the call would mean setting it, which other threads' files must not meet.)
    if (keep_mode >= 0) ::fchmod(fd, static_cast<mode_t>(keep_mode));
    return {static_cast<int>(slot - slots.data()), fd, 0};
}

int commit_replacement(int slot) {
    Slot &s = slots[static_cast<std::size_t>(slot)];
    if (s.state.load() != live) return 0;
    const int err = s.unnamed >= 0 ? commit_unnamed(s) : commit_named(s);
    end(s);
    return err;
}

void drop_replacement(int slot) {
    Slot &s = slots[static_cast<std::size_t>(slot)];
    if (s.state.load() != live) return;
    if (s.temp[0] != '\0') ::unlinkat(s.folder, s.temp.data(), 0);
    end(s);
}

void drop_all_replacements() noexcept {
    for (Slot &s : slots) {
        int expected = live;
        if (s.state.compare_exchange_strong(expected, claimed)) {
            // An unnamed file has nothing to remove: it goes with the process.
            if (s.temp[0] != '\0') ::unlinkat(s.folder, s.temp.data(), 0);
            close_folder(s.folder);
            s.folder = -1;
            // Left claimed: the program is ending, and no later commit may take the slot.
        }
    }
}

namespace {

// The process id in a temporary name of the form ".NAME.PID-N.tmp", or 0 when name has not
// that form.
pid_t temporary_owner(std::string_view name) {
    constexpr std::string_view ending = ".tmp";
    if (!name.starts_with('.') || !name.ends_with(ending)) return 0;
    name.remove_suffix(ending.size());
    constexpr auto npos = std::string_view::npos;
    // Takes the digits after the last mark off the end of name; empty when there are none.
    const auto take_number = [&name](char mark) -> std::string_view {
        const std::size_t at = name.rfind(mark);
        if (at == npos) return {};
        const std::string_view digits = name.substr(at + 1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != npos) return {};
        name = name.substr(0, at);
        return digits;
    };
    if (take_number('-').empty()) return 0;
    const std::string_view pid = take_number('.');
    if (pid.empty() || name.size() < 2) return 0; // ".", then a name of at least one byte
    long value = 0;
    if (std::from_chars(pid.data(), pid.data() + pid.size(), value).ec != std::errc{} ||
        value <= 0 || value > INT_MAX)
        return 0;
    return static_cast<pid_t>(value);
}

} // namespace

void sweep_leftover(int folder, const char *name) {
    // A running process's files are no leftovers, this run's own among them.
    const pid_t owner = temporary_owner(name);
    if (owner == 0 || ::kill(owner, 0) == 0 || errno != ESRCH) return;
    static const uid_t user = ::geteuid();
    struct stat st {};
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != user)
        return;
    ::unlinkat(folder, name, 0);
}

void sweep_temporaries(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    // Read in large batches straight from the system: a folder of a thousand pictures takes
    // a few calls.
    alignas(dirent64) std::array<char, 32768> batch;
    for (;;) {
        const ssize_t got = ::getdents64(fd, batch.data(), batch.size());
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            dirent64 e{};
            const std::size_t left = static_cast<std::size_t>(got - at);
            std::memcpy(&e, batch.data() + at, std::min(sizeof e, left));
            if (e.d_reclen == 0) break;
            const char *name = batch.data() + at + offsetof(dirent64, d_name);
            at += e.d_reclen;
            sweep_leftover(fd, name);
        }
    }
    ::close(fd);
}

int replace_with(int folder, std::string_view last, const timespec *mtime,
                 const std::function<int(int)> &fill) {
    const int own = folder == AT_FDCWD ? AT_FDCWD : ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (own == -1) return errno;
    const Begun b = begin_replacement(own, last, -1, false);
    if (b.fd < 0) return b.err;
    int err = fill(b.fd);
    if (err == 0 && mtime != nullptr) {
        const timespec times[2] = {{0, UTIME_OMIT}, *mtime};
        if (::futimens(b.fd, times) != 0) err = errno;
    }
    // An unnamed file is named through its descriptor, before it is closed; a network file
    // system, which has no unnamed files, may show a full disk only at the close, before its
    // temporary name is committed.
    if (slots[static_cast<std::size_t>(b.slot)].unnamed >= 0) {
        if (err == 0)
            err = commit_replacement(b.slot);
        else
            drop_replacement(b.slot);
        ::close(b.fd);
        return err;
    }
    if (::close(b.fd) != 0 && err == 0 && errno != EINTR) err = errno;
    if (err != 0) {
        drop_replacement(b.slot);
        return err;
    }
    return commit_replacement(b.slot);
}

int replace_whole(int folder, std::string_view last, std::string_view bytes,
                  const timespec *mtime) {
    return replace_with(folder, last, mtime, [bytes](int fd) { return write_all(fd, bytes); });
}

} // namespace host
