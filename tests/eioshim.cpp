// Preloaded into the program by the tests (LD_PRELOAD): a folder whose name holds the first
// marker below fails with EIO at the third read of it, after two entries, as a disk that
// fails part-way through a folder does; a read of a file in a folder whose name holds the
// second waits until a signal comes, as a read of a terminal that nobody types at does.
// Every other folder and file reads as ever.
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *marker = "eio-at-third-read";
constexpr const char *waiting = "reads-never-end";

// The reads made of each open folder stream so far, for the few that are open at a time.
struct Count {
    const DIR *dir = nullptr;
    int reads = 0;
};
std::array<Count, 64> counts;

// True when what the descriptor fd is open as is named with the marker what.
bool named_with(int fd, const char *what) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::array<char, PATH_MAX> target{};
    const ssize_t n = ::readlink(link.c_str(), target.data(), target.size() - 1);
    return n > 0 && std::strstr(target.data(), what) != nullptr;
}

bool marked(DIR *d) {
    return named_with(::dirfd(d), marker);
}

// True when this read of d is to fail.
bool fails(DIR *d) {
    Count *free = nullptr;
    for (Count &c : counts) {
        if (c.dir == d) return ++c.reads == 3 && marked(d);
        if (c.dir == nullptr && free == nullptr) free = &c;
    }
    if (free != nullptr) *free = {d, 1};
    return false;
}

void forget(DIR *d) {
    for (Count &c : counts)
        if (c.dir == d) c = {};
}

template <typename F> F next(const char *name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

// The system's header names each parameter in its reserved manner.
extern "C" {

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
dirent *readdir(DIR *d) {
    static const auto real = next<dirent *(*)(DIR *)>("readdir");
    if (fails(d)) {
        errno = EIO;
        return nullptr;
    }
    return real(d);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
dirent64 *readdir64(DIR *d) {
    static const auto real = next<dirent64 *(*)(DIR *)>("readdir64");
    if (fails(d)) {
        errno = EIO;
        return nullptr;
    }
    return real(d);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
ssize_t read(int fd, void *buf, size_t count) {
    static const auto real = next<ssize_t (*)(int, void *, size_t)>("read");
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && named_with(fd, waiting)) {
        ::pause();
        errno = EINTR;
        return -1;
    }
    return real(fd, buf, count);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int closedir(DIR *d) {
    static const auto real = next<int (*)(DIR *)>("closedir");
    forget(d);
    return real(d);
}
}
