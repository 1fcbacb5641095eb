/*
 * Keeps fuzz input and pages in memory: an input becomes an anonymous file reached through /proc,
 * and pages go to one folder per process.
 */
#include "tests/fuzz/fuzzsupport.h"

#include <cstdlib>
#include <filesystem>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzzing {

MemFile::MemFile(const std::uint8_t *data, std::size_t size) : fd(::memfd_create("input", 0)) {
    if (fd < 0) std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t put = ::write(fd, data + done, size - done);
        if (put <= 0) std::abort();
        done += static_cast<std::size_t>(put);
    }
    // Opening this name starts reading at offset 0, although the writes left fd's own offset at
    // the end.
    path = "/proc/self/fd/" + std::to_string(fd);
}

MemFile::~MemFile() {
    ::close(fd);
}

PageFolder::PageFolder() : back(std::filesystem::current_path()) {
    static const std::string dir = [] {
        const std::string d = "/dev/shm/snapleaf-fuzz-" + std::to_string(::getpid());
        std::filesystem::create_directories(d);
        // atexit takes a plain function pointer, so the lambda captures nothing and builds the
        // name again.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all("/dev/shm/snapleaf-fuzz-" + std::to_string(::getpid()), ec);
        });
        return d;
    }();
    std::filesystem::current_path(dir);
}

PageFolder::~PageFolder() {
    std::filesystem::current_path(back);
}

} // namespace fuzzing
