#include "bench/benchutil.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

double NOW() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string FRESHDIR(const std::string &tag) {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / ("snapleaf-bench-" + tag + "-XXXXXX")).string();
    return ::mkdtemp(tmpl.data());
}

void REMOVE(const std::string &dir) {
    std::filesystem::remove_all(dir);
}

void PUT(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

RUNFIGURES RUNPROGRAM(const std::string &dir, const std::string &root) {
    const double start = NOW();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::execl(SNAPLEAF_EXE, SNAPLEAF_EXE, root.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return {NOW() - start, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

double TIMESHELL(const std::string &command) {
    const double start = NOW();
    if (std::system(command.c_str()) != 0) return -1;
    return NOW() - start;
}

std::pair<long long, long> FILESWITH(const std::string &dir, const std::string &suffix) {
    long long bytes = 0;
    long count = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            bytes += static_cast<long long>(e.file_size());
            ++count;
        }
    }
    return {bytes, count};
}

} // namespace bench
