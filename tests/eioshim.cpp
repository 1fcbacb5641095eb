// Preloaded into the program by the tests (LD_PRELOAD): a folder whose name holds the marker
// below fails with EIO at the third read of it, after two entries, as a disk that fails
// part-way through a folder does. Every other folder reads as ever.
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

constexpr const char *marker = "eio-at-third-read";

// The reads made of each open folder stream so far, for the few that are open at a time.
struct Count {
    const DIR *dir = nullptr;
    int reads = 0;
};
std::array<Count, 64> counts;

bool marked(DIR *d) {
    const std::string link = "/proc/self/fd/" + std::to_string(::dirfd(d));
    std::array<char, PATH_MAX> target{};
    const ssize_t n = ::readlink(link.c_str(), target.data(), target.size() - 1);
    return n > 0 && std::strstr(target.data(), marker) != nullptr;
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
int closedir(DIR *d) {
    static const auto real = next<int (*)(DIR *)>("closedir");
    forget(d);
    return real(d);
}
}
