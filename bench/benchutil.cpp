/*
 * Runs and times child processes for the benchmarks, and looks after the folders, caption files
 * and recipes they work on. A measurement goes from pair_runs through run, which starts one
 * command in a folder and waits for it; the figures come back to be condensed by median and shown
 * by print_pair. A folder that cannot be created ends the benchmark with status 1, whereas a run
 * that fails is reported and its figures still count.
 */
#include "bench/benchutil.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

bool ends_with(const std::string &name, const std::string &suffix) {
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The names in dir ending in suffix, in byte order.
std::vector<std::filesystem::path> names_with(const std::string &dir, const std::string &suffix) {
    std::vector<std::filesystem::path> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        if (ends_with(e.path().filename().string(), suffix)) names.push_back(e.path());
    // A directory is read in no set order. Sorted, bench.htm comes before bench10.htm, and that
    // before bench2.htm.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string fresh_dir(const std::string &tag) {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / ("snapleaf-bench-" + tag + "-XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so tmpl then holds the name of the new folder.
    if (::mkdtemp(tmpl.data()) == nullptr) {
        std::perror("snapleaf benchmark: mkdtemp");
        std::exit(1);
    }
    return tmpl;
}

void make_folder(const std::string &dir) {
    // Fails on a folder that is already there, and creates one level only, so the parent must
    // exist.
    if (::mkdir(dir.c_str(), 0755) != 0) {
        std::perror(("snapleaf benchmark: " + dir).c_str());
        std::exit(1);
    }
}

void remove_folder(const std::string &dir) {
    std::filesystem::remove_all(dir);
}

void put_file(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string program_path() {
    // A variable that is set but empty counts as unset.
    const char *other = std::getenv("SNAPLEAF_BENCH_EXE");
    return other != nullptr && *other != '\0' ? other : SNAPLEAF_EXE;
}

RunFigures run(const std::string &dir, const std::vector<std::string> &argv) {
    std::vector<char *> args;
    args.reserve(argv.size() + 1);
    // exec wants writable, null-terminated strings; args points into these copies, which must stay
    // unchanged until the child has started.
    std::vector<std::string> copies(argv);
    for (auto &a : copies)
        args.push_back(a.data());
    args.push_back(nullptr);
    ::malloc_trim(0); // the child's peak counts this process's pages until it execs
    const double start = now();
    const pid_t pid = ::fork();
    // A session of its own leaves the child without a controlling terminal, and with /dev/null on
    // its three standard descriptors it can neither wait for a key nor slow down on output.
    if (pid == 0) {
        ::setsid();
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // _exit leaves the parent's buffered output, copied by fork, unflushed. Status 126 means
        // the folder could not be entered, 127 that the command could not be started.
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const double seconds = now() - start;
    const auto cpu = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
    };
    // Linux gives ru_maxrss in KiB. A child killed by a signal has no exit status and yields -1.
    return {seconds, cpu(usage.ru_utime) + cpu(usage.ru_stime), usage.ru_maxrss,
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

RunFigures run_program(const std::string &dir, const std::string &root) {
    return run(dir, {program_path(), root});
}

// Writes out the whole file system that holds dir, not dir alone.
void settle(const std::string &dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

double time_shell(const std::string &command) {
    const double start = now();
    if (std::system(command.c_str()) != 0) return -1;
    return now() - start;
}

std::pair<long long, long> files_with(const std::string &dir, const std::string &suffix) {
    long long bytes = 0;
    long count = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir)) {
        if (ends_with(e.path().filename().string(), suffix)) {
            bytes += static_cast<long long>(e.file_size());
            ++count;
        }
    }
    return {bytes, count};
}

void remove_with(const std::string &dir, const std::string &suffix) {
    for (const auto &p : names_with(dir, suffix))
        std::filesystem::remove(p);
}

// Pages of 5 and 7 bytes give "bench.htm 5", "bench2.htm 7", an empty line and then 12 bytes. The
// reader cuts the bytes by these sizes, so both loops must go through the pages in the same order.
void write_recipe(const std::string &dir, const std::string &recipe) {
    const auto pages = names_with(dir, ".htm");
    std::ofstream out(recipe, std::ios::binary);
    for (const auto &p : pages)
        out << p.filename().string() << ' ' << std::filesystem::file_size(p) << '\n';
    out << '\n';
    for (const auto &p : pages)
        out << std::ifstream(p, std::ios::binary).rdbuf();
}

Paired pair_runs(int rounds, const std::string &prog_dir, const std::string &other_dir,
                 const std::vector<std::string> &other,
                 const std::function<void(const std::string &)> &prepare) {
    std::vector<double> prog, oth, ratio, prog_cpu, other_cpu;
    long peak = 0;
    for (int r = 0; r < rounds; ++r) {
        RunFigures p{};
        RunFigures o{};
        for (int turn = 0; turn < 2; ++turn) {
            // The sides swap the lead: in round 0 the program goes first, in round 1 the other
            // command, so neither always profits from following the other. prepare stays outside
            // the timed span.
            if ((turn == 0) == (r % 2 == 0)) {
                prepare(prog_dir);
                p = run_program(prog_dir, "bench");
            } else {
                prepare(other_dir);
                o = run(other_dir, other);
            }
        }
        if (p.status != 0 || o.status != 0)
            std::printf("  (round %d: program status %d, other status %d)\n", r, p.status,
                        o.status);
        prog.push_back(p.seconds);
        oth.push_back(o.seconds);
        // Taken within each round, so that a slow spell hitting both runs largely cancels out.
        // Times 2/1, 3/3 and 8/2 give a median ratio of 2, while the medians 3 and 2 would give
        // 1.5.
        ratio.push_back(p.seconds / o.seconds);
        prog_cpu.push_back(p.cpu_seconds);
        other_cpu.push_back(o.cpu_seconds);
        peak = std::max(peak, p.max_rss_kib);
    }
    return {median(prog), median(oth), median(ratio), median(prog_cpu), median(other_cpu), peak};
}

void print_pair(const char *what, const char *other, const Paired &m, double target) {
    std::printf("%-36s %9.3f ms  %-6s %9.3f ms  ratio %5.2f", what, m.program * 1e3, other,
                m.other * 1e3, m.ratio);
    // A target of 0 prints no verdict; a ratio equal to the target meets it.
    if (target > 0) std::printf(" (target %.2f)%s", target, m.ratio <= target ? "" : "  MISSED");
    std::printf("\n");
    std::printf("%-36s %9.3f ms  %-6s %9.3f ms  processor time\n", "", m.program_cpu * 1e3, "",
                m.other_cpu * 1e3);
}

// Sorts its own copy, leaving the caller's order alone. An even count takes the upper middle
// value: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace bench
