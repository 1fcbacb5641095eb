// The program against the baseline (bench/baseline.cpp) and against ls -f, paired in one run:
//  - start-up: a run that stops at once against true;
//  - the 999-image album (every name matched, 100 pages and the closing page), replacing
//    its pages as a user's rerun does and writing them into a folder without pages, each
//    as the median of runs that alternate with the baseline's, and the median of the ratios;
//  - the system calls of one rerun, counted from strace -f's trace (the console writes are
//    the writes to descriptor 1, here /dev/null, since the run has no terminal);
//  - a folder of 100,000 images: the run up to and through the overflow screen against
//    ls -f of that folder, and its peak memory.
// Every run is a process of its own without a terminal. Before each run the file system's
// unwritten data goes to the disk (bench::settle), as it has by the time a user reruns.
// SNAPLEAF_BENCH_EXE names another build of the program to measure in place of this one.
#include "bench/benchutil.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int rounds = 21;       // paired runs of the 999-image album, each way
constexpr int big_rounds = 7;    // paired runs on the 100,000-file folder
constexpr int start_rounds = 51; // paired runs of a run that stops at once

std::string image_name(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "IMG%04d.JPG", i);
    return name;
}

// 999 images and a caption file that names each of them once.
void make_album(const std::string &dir) {
    std::string text = "Benchmark album\r\n\r\n";
    for (int i = 1; i <= 999; ++i) {
        bench::put_file(dir + "/" + image_name(i), "");
        text += image_name(i) + " Picture number " + std::to_string(i) + "\r\n\r\n";
    }
    bench::put_file(dir + "/bench.txt", text);
}

bool same_pages(const std::string &a, const std::string &b) {
    const auto [bytes, count] = bench::files_with(a, ".htm");
    if (bench::files_with(b, ".htm") != std::pair{bytes, count}) return false;
    std::ostringstream pa;
    std::ostringstream pb;
    for (int page = 1; page <= count; ++page) {
        const std::string name = page == 1 ? "bench.htm" : "bench" + std::to_string(page) + ".htm";
        pa << std::ifstream(std::string(a).append("/").append(name), std::ios::binary).rdbuf();
        pb << std::ifstream(std::string(b).append("/").append(name), std::ios::binary).rdbuf();
    }
    return pa.str() == pb.str();
}

struct syscalls {
    long total = 0;
    long console_writes = 0;
    std::map<std::string, long> by_name;
};

// The system calls of a trace written by strace -f -qq -o.
syscalls count_calls(const std::string &trace) {
    syscalls c;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::size_t at = line.find_first_not_of("0123456789 ");
        if (at == std::string::npos || line.compare(at, 4, "<...") == 0) continue;
        const std::size_t paren = line.find('(', at);
        if (paren == std::string::npos || line.compare(at, 3, "---") == 0 ||
            line.compare(at, 3, "+++") == 0)
            continue;
        const std::string name = line.substr(at, paren - at);
        ++c.total;
        ++c.by_name[name];
        if (line.compare(at, 8, "write(1,") == 0) ++c.console_writes;
    }
    return c;
}

void print_calls(const char *who, const std::string &dir, const std::vector<std::string> &argv,
                 const std::string &trace) {
    std::vector<std::string> traced{"strace", "-f", "-qq", "-o", trace};
    traced.insert(traced.end(), argv.begin(), argv.end());
    bench::settle(dir);
    const bench::RunFigures run = bench::run(dir, traced);
    if (run.status != 0) {
        std::printf("system calls of one rerun, %s: strace failed (status %d)\n", who, run.status);
        return;
    }
    const syscalls c = count_calls(trace);
    std::printf("system calls of one rerun, %s: %ld (console writes %ld)\n ", who, c.total,
                c.console_writes);
    for (const auto &[name, n] : c.by_name)
        std::printf(" %s %ld", name.c_str(), n);
    std::printf("\n");
}

void album_runs(const std::string &root) {
    const std::string prog = root + "/program";
    const std::string baseline = root + "/baseline";
    const std::string recipe = root + "/recipe";
    for (const auto &d : {prog, baseline}) {
        bench::make_folder(d);
        make_album(d);
    }
    bench::run_program(prog, "bench");
    bench::write_recipe(prog, recipe);
    const std::vector<std::string> baseline_run{SNAPLEAF_BASELINE, "bench.txt", recipe};
    bench::run(baseline, baseline_run);
    std::printf("999-image album, %d paired runs each (medians); the baseline writes the same "
                "bytes: %s\n",
                rounds, same_pages(prog, baseline) ? "yes" : "NO");
    const bench::Paired rerun =
        bench::pair_runs(rounds, prog, baseline, baseline_run, bench::settle);
    bench::print_pair("  rerun, nothing changed", "baseline", rerun, 0.6);
    // For comparison only: here a rerun right after the last one can be the faster one.
    const bench::Paired at_once =
        bench::pair_runs(rounds, prog, baseline, baseline_run, [](const std::string &) {});
    bench::print_pair("  (rerun at once, pages not settled)", "baseline", at_once, 0);
    const bench::Paired fresh =
        bench::pair_runs(rounds, prog, baseline, baseline_run, [](const std::string &dir) {
            bench::remove_with(dir, ".htm");
            bench::settle(dir);
        });
    bench::print_pair("  fresh run, no pages there", "baseline", fresh, 1.3);
    // One caption changed before each run: the program rewrites that one page.
    int change = 0;
    const bench::Paired one_caption =
        bench::pair_runs(rounds, prog, baseline, baseline_run, [&change](const std::string &dir) {
            std::ostringstream read;
            read << std::ifstream(dir + "/bench.txt", std::ios::binary).rdbuf();
            std::string text = read.str();
            const std::size_t at = text.find("IMG0500.JPG ");
            const std::size_t end = text.find("\r\n", at);
            text.replace(at, end - at,
                         std::string("IMG0500.JPG Picture number 500") +
                             (++change % 2 == 0 ? "" : " changed"));
            bench::put_file(dir + "/bench.txt", text);
            bench::settle(dir);
        });
    bench::print_pair("  rerun, one caption changed", "baseline", one_caption, 0);
    std::printf("  peak memory %ld KiB\n", std::max(rerun.peak_kib, fresh.peak_kib));
    print_calls("program", prog, {bench::program_path(), "bench"}, root + "/trace");
    print_calls("baseline", baseline, baseline_run, root + "/trace");
}

void huge_folder(const std::string &root) {
    constexpr int files = 100000;
    const std::string dir = root + "/huge";
    bench::make_folder(dir);
    for (int i = 1; i <= files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/IMG%06d.JPG", i);
        const int fd = ::open((dir + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    bench::put_file(dir + "/bench.txt", "Benchmark album\r\n");
    // The overflow screen leaves the report behind, and a report there makes the next run ask.
    const auto prepare = [](const std::string &d) { ::unlink((d + "/missing.txt").c_str()); };
    prepare(dir);
    bench::run_program(dir, "bench"); // the folder's entries in the kernel's caches
    const bench::Paired m = bench::pair_runs(big_rounds, dir, dir, {"ls", "-f", dir}, prepare);
    std::printf("100,000 images in the folder, %d paired runs each (medians):\n", big_rounds);
    bench::print_pair("  overflow screen", "ls -f", m, 2.0);
    std::printf("  peak memory %ld KiB (target under 4096)%s\n", m.peak_kib,
                m.peak_kib < 4096 ? "" : "  MISSED");
}

// What every run costs: start-up, a stop and exit, against a program that does nothing.
void start_up(const std::string &root) {
    const std::string dir = root + "/empty";
    bench::make_folder(dir);
    const bench::Paired m =
        bench::pair_runs(start_rounds, dir, dir, {"true"},
                         [](const std::string &d) { ::unlink((d + "/missing.txt").c_str()); });
    std::printf("start-up: a run that stops at once (no caption file), %d paired runs each "
                "(medians), peak memory %ld KiB\n",
                start_rounds, m.peak_kib);
    bench::print_pair("  start, stop, exit", "true", m, 0);
}

} // namespace

int main() {
    const std::string root = bench::fresh_dir("baseline");
    start_up(root);
    album_runs(root);
    huge_folder(root);
    bench::remove_folder(root);
    return 0;
}
