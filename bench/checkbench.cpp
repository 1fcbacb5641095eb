// --check against a plain run on the same folder of 999 phone-named images, each as the
// median of runs that alternate: once with a caption file that names every image, and
// once with one in which every name has a slip of typing, so that every caption name is
// measured against every image for the nearest name. --init of the same folder beside
// them. Every run is a process of its own without a terminal; the plain run replaces the
// pages of the one before it, and starts without a report (which would stop it at the
// overwrite question).
// SNAPLEAF_BENCH_EXE names another build of the program to measure in place of this one.
#include "bench/benchutil.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int images = 999;
constexpr int rounds = 21;

std::string photo(int i) {
    char name[40];
    std::snprintf(name, sizeof name, "IMG_20240612_%06d.jpg", 81000 + 7 * i);
    return name;
}

// The caption file: every image named with a caption, or each name with ".jgp" for
// ".jpg", a slip that --check finds the intended name for among many near ones.
std::string captions(bool slips) {
    std::string text = "Benchmark album\n\n";
    for (int i = 1; i <= images; ++i) {
        std::string name = photo(i);
        if (slips) name.replace(name.size() - 3, 3, "jgp");
        text += name + " Picture number " + std::to_string(i) + "\nseen from the pier\n\n";
    }
    return text;
}

struct Times {
    double check;
    double run;
    int check_status;
    int run_status;
};

Times measure(const std::string &dir) {
    std::vector<double> check;
    std::vector<double> run;
    int check_status = -1;
    int run_status = -1;
    for (int r = 0; r < rounds; ++r) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (r % 2 == 0)) {
                const bench::RunFigures f =
                    bench::run(dir, {bench::program_path(), "--check", "bench"});
                check.push_back(f.seconds);
                check_status = f.status;
            } else {
                std::filesystem::remove(dir + "/missing.txt");
                bench::settle(dir);
                const bench::RunFigures f = bench::run_program(dir, "bench");
                run.push_back(f.seconds);
                run_status = f.status;
            }
        }
    }
    return {bench::median(check), bench::median(run), check_status, run_status};
}

void report(const char *what, const Times &t) {
    std::printf("%-34s --check %8.3f ms (status %d)  run %8.3f ms (status %d)  ratio %5.2f\n", what,
                t.check * 1e3, t.check_status, t.run * 1e3, t.run_status, t.check / t.run);
}

} // namespace

int main() {
    const std::string dir = bench::fresh_dir("check");
    for (int i = 1; i <= images; ++i)
        bench::put_file(dir + "/" + photo(i), "");

    std::vector<double> init;
    for (int r = 0; r < rounds; ++r) {
        std::filesystem::remove(dir + "/bench.txt");
        init.push_back(bench::run(dir, {bench::program_path(), "--init", "bench"}).seconds);
    }
    std::printf("%-34s --init  %8.3f ms\n", "999 images", bench::median(init) * 1e3);

    bench::put_file(dir + "/bench.txt", captions(false));
    report("999 images, every name matched", measure(dir));
    bench::put_file(dir + "/bench.txt", captions(true));
    report("999 images, every name mistyped", measure(dir));
    bench::remove_folder(dir);
    return 0;
}
