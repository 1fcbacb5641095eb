// Writes albums from generated caption files of 1,000, 10,000 and 100,000 entries and prints,
// for each, the run time, peak memory, bytes and pages written, and the time to copy the
// produced pages with cp -r as the floor.
#include "bench/benchutil.h"

#include <cstdio>
#include <fstream>
#include <string>

int main() {
    std::printf("%9s %10s %10s %12s %7s %10s %8s %10s\n", "entries", "run s", "peak KiB",
                "page bytes", "pages", "cp -r s", "run/cp", "+KiB");
    long base_rss = 0;
    for (const int entries : {1000, 10000, 100000}) {
        const std::string dir = bench::FRESHDIR("album");
        {
            // Streamed to the file: a text held here would count in the run's peak memory,
            // since the forked child has this process's pages until it execs.
            std::ofstream out(dir + "/bench.txt", std::ios::binary);
            out << "Benchmark album\r\n\r\n";
            for (int i = 1; i <= entries; ++i)
                out << "IMG" << i << ".JPG Picture number " << i
                    << " of the benchmark album\r\nwith a second caption line\r\n\r\n";
        }
        const bench::RUNFIGURES run = bench::RUNPROGRAM(dir, "bench");
        const std::string pages = dir + "/pages";
        const std::string copy = dir + "/copy";
        std::string move = "mkdir " + pages;
        move.append(" && mv ").append(dir).append("/*.htm ").append(pages);
        if (std::system(move.c_str()) != 0) return 1;
        const auto [bytes, count] = bench::FILESWITH(pages, ".htm");
        const double cp =
            bench::TIMESHELL(std::string("cp -r ").append(pages).append(" ").append(copy));
        if (entries == 1000) base_rss = run.MAXRSSKIB;
        std::printf("%9d %10.3f %10ld %12lld %7ld %10.3f %8.2f %10ld%s\n", entries, run.SECONDS,
                    run.MAXRSSKIB, bytes, count, cp, run.SECONDS / cp, run.MAXRSSKIB - base_rss,
                    run.STATUS == 0 ? "" : "  (run failed)");
        bench::REMOVE(dir);
    }
    std::printf("peak memory above the 1,000-entry run is in the last column\n");
    return 0;
}
