#include "tests/fuzz/fuzzsupport.h"

#include <cstdlib>
#include <filesystem>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzzing {

MEMFILE::MEMFILE(const std::uint8_t *data, std::size_t size) : FD(::memfd_create("input", 0)) {
    if (FD < 0) std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t put = ::write(FD, data + done, size - done);
        if (put <= 0) std::abort();
        done += static_cast<std::size_t>(put);
    }
    PATH = "/proc/self/fd/" + std::to_string(FD);
}

MEMFILE::~MEMFILE() {
    ::close(FD);
}

PAGEFOLDER::PAGEFOLDER() : BACK(std::filesystem::current_path()) {
    static const std::string dir = [] {
        const std::string d = "/dev/shm/snapleaf-fuzz-" + std::to_string(::getpid());
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all("/dev/shm/snapleaf-fuzz-" + std::to_string(::getpid()), ec);
        });
        return d;
    }();
    std::filesystem::current_path(dir);
}

PAGEFOLDER::~PAGEFOLDER() {
    std::filesystem::current_path(BACK);
}

} // namespace fuzzing
