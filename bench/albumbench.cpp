// Albums from generated caption files of 1,000, 10,000 and 100,000 entries, written into a
// folder without pages, against the baseline (bench/baseline.cpp) writing the same pages: paired
// medians of wall time and the ratio, the program's peak memory, and the pages' bytes.
// SNAPLEAF_BENCH_EXE names another build of the program to measure in place of this one.
#include "bench/benchutil.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int rounds = 5; // paired runs of each size

void make_captions(const std::string &dir, int entries) {
    // Streamed to the file: a text held here would count in the run's peak memory, since
    // the forked child has this process's pages until it execs.
    std::ofstream out(dir + "/bench.txt", std::ios::binary);
    out << "Benchmark album\r\n\r\n";
    for (int i = 1; i <= entries; ++i)
        out << "IMG" << i << ".JPG Picture number " << i
            << " of the benchmark album\r\nwith a second caption line\r\n\r\n";
}

// No pages and no report: a report left by the last run would make the next one ask.
void clear_pages(const std::string &dir) {
    bench::remove_with(dir, ".htm");
    ::unlink((dir + "/missing.txt").c_str());
    bench::settle(dir);
}

} // namespace

int main() {
    std::printf("caption entries written into a folder without pages, %d paired runs each "
                "(medians):\n",
                rounds);
    long first_peak = 0;
    for (const int entries : {1000, 10000, 100000}) {
        const std::string root = bench::fresh_dir("album");
        const std::string prog = root + "/program";
        const std::string baseline = root + "/baseline";
        for (const auto &d : {prog, baseline}) {
            bench::make_folder(d);
            make_captions(d, entries);
        }
        bench::run_program(prog, "bench");
        const auto [bytes, pages] = bench::files_with(prog, ".htm");
        bench::write_recipe(prog, root + "/recipe");
        const bench::Paired m =
            bench::pair_runs(rounds, prog, baseline,
                             {SNAPLEAF_BASELINE, "bench.txt", root + "/recipe"}, clear_pages);
        const std::string what =
            "  " + std::to_string(entries) + " entries, " + std::to_string(pages) + " pages";
        bench::print_pair(what.c_str(), "baseline", m, 1.2);
        if (entries == 1000) first_peak = m.peak_kib;
        std::printf("%-36s %9lld page bytes, peak %ld KiB (%+ld KiB over 1,000 entries)\n", "",
                    bytes, m.peak_kib, m.peak_kib - first_peak);
        bench::remove_folder(root);
    }
    return 0;
}
