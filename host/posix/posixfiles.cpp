#include "host/posix/posixfiles.h"

#include "host/base/doscodes.h"
#include "host/base/doserrno.h"
#include "host/posix/linkrule.h"
#include "host/posix/pathinfo.h"
#include "host/posix/pathwalk.h"
#include "host/posix/replacement.h"
#include "host/posix/writeall.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace host {

namespace {

// A failed system call on name, errno err.
FileOutcome failure(int err, IoOp op, const std::string &name) {
    return {dos_code(err, op, parent_exists(name)), std::strerror(err)};
}

// A failed system call on an open file, errno err.
FileOutcome failure(int err, IoOp op) {
    return {dos_code(err, op, true), std::strerror(err)};
}

void identify(FileHandle &h, const struct stat &st) {
    h.identified = true;
    h.volume = st.st_dev;
    h.serial = st.st_ino;
}

// Notes in h where the name led: the folder open as folder and the name there. The current
// folder, where the pages and the report lie, is noted without a stat (serial 0, which no
// folder has).
void place(FileHandle &h, int folder, std::string last) {
    struct stat st {};
    if (folder != AT_FDCWD && !folder_status(folder, st)) return;
    h.folder_volume = folder == AT_FDCWD ? 0 : st.st_dev;
    h.folder_serial = folder == AT_FDCWD ? 0 : st.st_ino;
    h.last = std::move(last);
}

// True when the folder open as folder is the one noted in h.
bool same_folder(const FileHandle &h, int folder) {
    if (folder == AT_FDCWD || h.folder_serial == 0) {
        struct stat here {};
        struct stat there {};
        const bool h_here = h.folder_serial == 0;
        const bool f_here = folder == AT_FDCWD;
        if (h_here && f_here) return true;
        if (!folder_status(AT_FDCWD, here) || !folder_status(folder, there)) return false;
        return h_here ? here.st_dev == there.st_dev && here.st_ino == there.st_ino
                      : here.st_dev == h.folder_volume && here.st_ino == h.folder_serial;
    }
    struct stat st {};
    return folder_status(folder, st) && st.st_dev == h.folder_volume &&
           st.st_ino == h.folder_serial;
}

// The outcome of an open that the rules refused.
FileOutcome refusal(Refusal why) {
    FileOutcome out;
    out.refused = why;
    return out;
}

// Takes a descriptor opened without waiting after looking at what it is (st): a directory (5),
// or a pipe or socket (152, what the system gives for a pipe without a reader), is closed
// and refused; a terminal or other device gets blocking reads and writes back, which a
// regular file never lacked.
FileOutcome take_opened(int fd, const struct stat &st, FileHandle &h) {
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return {dos::access_denied, std::strerror(EISDIR)};
    }
    if (is_pipe_or_socket(st)) {
        ::close(fd);
        return {dos::drive_not_ready, "Is a pipe or socket, not a file"};
    }
    if (!S_ISREG(st.st_mode)) {
        if (const int flags = ::fcntl(fd, F_GETFL); flags != -1)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    h.number = fd;
    identify(h, st);
    return {};
}

// A page or report is held in memory until its commit, when it is written only if its bytes
// differ from the file's: a rerun that changes nothing writes nothing. Beyond this size a
// file is written as it comes.
constexpr std::size_t most_held = std::size_t{1} << 20;

// A file to replace whole, not yet begun: where its name led, what the walk saw there, and
// the bytes written so far.
struct Pending {
    bool used = false;     // the entry serves an open file
    OwnedFd folder;        // the folder that holds the name
    std::string last;      // the name in it
    bool existed = false;  // a regular file bore the name when it was looked at
    struct stat seen {};   // that file's status then
    bool only_new = false; // the name is taken only when nothing bears it
    std::string held;      // the bytes written, while no replacement is begun
    int slot = -1;         // the replacement once begun, else -1
};

// Storage that is never destroyed: it serves the files that the end of the program closes,
// after other static objects are gone.
template <typename T> union Lasting {
    T value;
    Lasting() : value() {}
    Lasting(const Lasting &) = delete;
    Lasting &operator=(const Lasting &) = delete;
    ~Lasting() {} // NOLINT(modernize-use-equals-default): a default one would destroy value
};

// The files being replaced, a few at a time: the text files run on one thread.
Lasting<std::array<Pending, 16>> lasting_pendings;
std::array<Pending, 16> &pendings = lasting_pendings.value;

// The look at a name that look_for_writing took, for the open of that name that follows.
struct Look {
    std::string name; // the name looked at; empty when no look is kept
    Walked target;    // where it led, as target_by_rule saw it
};
Lasting<Look> lasting_look;
Look &kept = lasting_look.value;

// True when the open file h is the file that the look t found: the same name in the same
// folder (also for a file still being replaced), or the same file.
bool denotes(FileHandle &h, const Walked &t) {
    if (!h.last.empty() && h.last == t.last && same_folder(h, t.folder.get())) return true;
    if (!t.exists || h.number < 0) return false;
    // The open file's identity is taken at the first question, since most files are never
    // asked.
    if (!h.identified) {
        struct stat open {};
        if (::fstat(h.number, &open) != 0) return false;
        identify(h, open);
    }
    return h.volume == t.st.st_dev && h.serial == t.st.st_ino;
}

Pending &pending_of(const FileHandle &h) {
    return pendings[static_cast<std::size_t>(h.replacement)];
}

// Ends the entry of h, dropping a replacement begun and not committed.
void end_pending(FileHandle &h) {
    Pending &p = pending_of(h);
    if (p.slot >= 0) drop_replacement(p.slot);
    p = Pending{};
    h.replacement = -1;
}

// Begins the replacement of p and writes what it holds; the outcome names the failed step.
FileOutcome begin(Pending &p, FileHandle &h) {
    const int keep = p.existed ? static_cast<int>(p.seen.st_mode & 07777) : -1;
    const Begun b = begin_replacement(p.folder.release(), p.last, keep, p.only_new);
    if (b.fd < 0) return failure(b.err, IoOp::create);
    p.slot = b.slot;
    h.number = b.fd;
    const int err = write_all(b.fd, p.held);
    p.held = std::string();
    return err == 0 ? FileOutcome{} : failure(err, IoOp::write);
}

// A descriptor of the file p's walk saw, open for reading and writing, when it holds exactly
// the bytes held, else -1. It is opened from the held folder without following a link, and
// must be the very file the walk saw, with no other name: writing it later, in place, touches
// nothing else.
int same_file_already(const Pending &p) {
    if (!p.existed || p.only_new || static_cast<std::size_t>(p.seen.st_size) != p.held.size())
        return -1;
    const int fd = ::openat(p.folder.get(), p.last.c_str(),
                            O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    std::string disk(p.held.size(), '\0');
    std::size_t got = 0;
    if (::fstat(fd, &st) == 0 && st.st_dev == p.seen.st_dev && st.st_ino == p.seen.st_ino &&
        S_ISREG(st.st_mode) && st.st_nlink == 1 &&
        static_cast<std::size_t>(st.st_size) == p.held.size()) {
        // The size is known: a page is read in one call.
        while (got < disk.size()) {
            const ssize_t n = ::read(fd, disk.data() + got, disk.size() - got);
            if (n > 0) got += static_cast<std::size_t>(n);
            if (n == 0 || (n < 0 && errno != EINTR)) break;
        }
        if (got == p.held.size() && disk == p.held) return fd;
    }
    ::close(fd);
    return -1;
}

// Makes the file of p, empty and of a name that nothing bore, in place: an empty file cannot
// be seen cut. 0 with the descriptor in h, 0 with none for a file that is not such, or errno
// (EEXIST when the name has been taken since it was looked at).
int empty_new_file(const Pending &p, FileHandle &h) {
    if (p.existed || !p.held.empty()) return 0;
    const int fd = ::openat(p.folder.get(), p.last.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return errno;
    h.number = fd;
    return 0;
}

// Every open: closed in the child of an exec, never the controlling terminal, never waiting
// (a pipe's open would wait for a partner that may never come).
constexpr int open_flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

class PosixFiles final : public FileStore {
  public:
    FileOutcome open_input(const std::string &name, FileHandle &h) override {
        kept = Look{}; // a look is taken for the open that follows it at once
        RuleOpen r = open_by_rule(name, O_RDONLY | open_flags, LastLink::beneath);
        if (r.refused != Refusal::none) return refusal(r.refused);
        if (r.fd < 0) return failure(r.err, IoOp::open, name);
        h = {};
        place(h, r.folder.get(), std::move(r.last));
        return take_opened(r.fd, r.st, h);
    }

    FileOutcome open_output(const std::string &name, FileHandle &h) override {
        return open_writing(name, false, h);
    }

    FileOutcome create_new(const std::string &name, FileHandle &h) override {
        return open_writing(name, true, h);
    }

    FileOutcome read(FileHandle &h, std::span<char> into, std::size_t &got) override {
        got = 0;
        for (;;) {
            const ssize_t n = ::read(h.number, into.data(), into.size());
            if (n >= 0) {
                got = static_cast<std::size_t>(n);
                return {};
            }
            if (errno != EINTR) return failure(errno, IoOp::read);
        }
    }

    FileOutcome write(FileHandle &h, std::string_view bytes) override {
        if (h.replacement >= 0 && pending_of(h).slot < 0) {
            Pending &p = pending_of(h);
            if (p.held.size() + bytes.size() <= most_held) {
                p.held.append(bytes);
                return {};
            }
            if (const FileOutcome r = begin(p, h); r.code != 0) return r;
        }
        const int err = write_all(h.number, bytes);
        return err == 0 ? FileOutcome{} : failure(err, IoOp::write);
    }

    FileOutcome commit(FileHandle &h) override {
        if (h.replacement < 0) return {};
        Pending &p = pending_of(h);
        int err = 0;
        if (p.slot < 0) {
            if (const int fd = same_file_already(p); fd >= 0) {
                // Nothing to write: the file keeps its time and its inode, and what follows
                // the commit is written to it in place, at its end.
                h.number = fd;
                h.identified = false;
                end_pending(h);
                return {};
            }
            err = empty_new_file(p, h);
            if (err == 0 && h.number >= 0) {
                end_pending(h);
                return {};
            }
            if (err == EEXIST && !p.only_new) err = 0;
            if (err == 0) {
                if (const FileOutcome r = begin(p, h); r.code != 0) {
                    end_pending(h);
                    return r;
                }
            }
        }
        if (err == 0) err = commit_replacement(std::exchange(p.slot, -1));
        end_pending(h);
        if (err == EEXIST) return {dos::file_exists, std::strerror(EEXIST)};
        return err == 0 ? FileOutcome{} : failure(err, IoOp::create);
    }

    FileOutcome close(FileHandle &h) override {
        if (h.replacement >= 0) end_pending(h);
        if (h.number < 0) return {};
        return ::close(h.number) == 0 ? FileOutcome{} : failure(errno, IoOp::close);
    }

    FileOutcome erase(const std::string &name) override {
        kept = Look{};
        const Walked w = walk_name(AT_FDCWD, name, false);
        const int gone = w.err != 0 ? -1 : ::unlinkat(w.folder.get(), w.last.c_str(), 0);
        const int err = w.err != 0 ? w.err : errno;
        return gone == 0 ? FileOutcome{} : failure(err, IoOp::erase, name);
    }

    WriteTarget look_for_writing(const std::string &name, std::span<const OpenFile> open) override {
        kept = Look{name, target_by_rule(name, true)};
        const Walked &t = kept.target;
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (same_name(open[i].name, name)) return {static_cast<int>(i), false};
            if (t.err == 0 && t.refused == Refusal::none && denotes(*open[i].handle, t))
                return {static_cast<int>(i), false};
        }
        return {-1,
                t.err == 0 && t.refused == Refusal::none && t.exists && is_pipe_or_socket(t.st)};
    }

  private:
    // Opens name for writing from empty: a regular file, or one not there yet, held until the
    // commit and then, unless the file holds those bytes already, written as a new file that
    // replaces it whole (only where nothing bears the name with only_new); a device in place.
    static FileOutcome open_writing(const std::string &name, bool only_new, FileHandle &h) {
        // A new file is never made through a link, but a link in its place is named for what
        // the rules see in it (one leading out of the folder, another user's) before it is
        // called a file that exists.
        if (only_new) {
            if (const Refusal why = rule_refusal(name, true); why != Refusal::none)
                return refusal(why);
        }
        // The look just taken at name, when there is one, is this open's own.
        Walked t = !only_new && !kept.name.empty() && kept.name == name
                       ? std::move(kept.target)
                       : target_by_rule(name, !only_new);
        kept = Look{};
        if (t.refused != Refusal::none) return refusal(t.refused);
        if (t.err != 0) return failure(t.err, IoOp::create, name);
        if (t.exists && only_new) return {dos::file_exists, std::strerror(EEXIST)};
        if (t.exists && S_ISDIR(t.st.st_mode)) return {dos::access_denied, std::strerror(EISDIR)};
        // A file without any write permission is refused even to root, as DOS's read-only
        // attribute forbids its replacement.
        if (t.exists && no_write_bits(t.st)) return {dos::access_denied, std::strerror(EACCES)};
        h = {};
        place(h, t.folder.get(), t.last);
        if (t.exists && !S_ISREG(t.st.st_mode)) {
            // A device (or a pipe, refused once open) is written where it is.
            const int fd =
                ::openat(t.folder.get(), t.last.c_str(), O_WRONLY | O_NOFOLLOW | open_flags);
            if (fd < 0) return failure(errno, IoOp::create, name);
            struct stat st {};
            if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode)) {
                // Swapped for a regular file since it was looked at: not written in place.
                ::close(fd);
                return failure(EAGAIN, IoOp::create, name);
            }
            return take_opened(fd, st, h);
        }
        Pending *p = std::find_if(pendings.begin(), pendings.end(),
                                  [](const Pending &e) { return !e.used; });
        if (p == pendings.end()) return failure(EMFILE, IoOp::create, name);
        *p = Pending{true, std::move(t.folder), t.last, t.exists, t.st, only_new, {}, -1};
        h.replacement = static_cast<int>(p - pendings.begin());
        return {};
    }
};

constinit PosixFiles files; // the store itself; trivially destroyed, so that it still serves the
                            // files that the end of the program closes

} // namespace

FileStore &file_system_files() {
    return files;
}

} // namespace host
