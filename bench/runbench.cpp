// The whole run at the largest tables (999 image files, 1000 caption names, half of them
// unmatched) beside the same run with 10 files, and for the large run the time of each
// stage (listing, sorting, reconciling, writing the pages) measured in one process.
#include "album/albumpass.h"
#include "album/captionnames.h"
#include "album/inventory.h"
#include "album/reconcile.h"
#include "album/run.h"
#include "bench/benchutil.h"
#include "dirlist/sortfile.h"
#include "host/base/ioresult.h"
#include "host/base/nullconsole.h"
#include "host/services/console.h"
#include "host/statements/statements.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// A folder of files image files and a caption file naming files names, half of them absent.
std::string make_album(int files, int names) {
    std::string dir = bench::fresh_dir("run");
    for (int i = 1; i <= files; ++i)
        bench::put_file(dir + "/IMG" + std::to_string(i) + ".JPG", "");
    std::string text = "Benchmark run\r\n\r\n";
    for (int i = 1; i <= names; ++i) {
        const std::string name =
            i % 2 ? "IMG" + std::to_string(i) + ".JPG" : "ABSENT" + std::to_string(i) + ".JPG";
        text += name + " caption " + std::to_string(i) + "\r\n\r\n";
    }
    bench::put_file(dir + "/bench.txt", text);
    return dir;
}

struct StageTimes {
    double inventory, sorted, reversed, captions, reconcile, pages;
};

StageTimes stages(const std::string &dir) {
    StageTimes t{};
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    host::NullConsole con;
    host::use_console(&con);
    album::Run run;
    dirlist::Listing &listing = *run.listing;
    run.FNROOT = "bench";
    host::ASSIGN(run.MFL, "missing.txt");
    host::REWRITE(run.MFL);
    host::ASSIGN(run.IFL, "bench.txt");
    host::RESET(run.IFL);

    const auto timed = [&run](auto step) {
        const double at = bench::now();
        step(run);
        return bench::now() - at;
    };
    const auto sort = [](album::Run &r) { dirlist::SORTFILE(*r.listing); };
    t.inventory = timed(album::INVENTORY);
    // What the inventory's own sort cost: the same sort on the same, already sorted, names.
    t.sorted = timed(sort);
    // The sort once more on the same names in the worst order, for its own figure.
    for (int i = 1, j = listing.NUMFILS; i < j; ++i, --j) {
        std::swap(listing.FNAMS[i], listing.FNAMS[j]);
        std::swap(listing.lower_letters[i], listing.lower_letters[j]);
    }
    t.reversed = timed(sort);
    t.captions = timed(album::CAPTIONNAMES);
    t.reconcile = timed(album::RECONCILE);
    t.pages = timed(album::ALBUMPASS);
    host::CLOSE(run.MFL);
    host::IORESULT();
    host::use_console(nullptr);
    std::filesystem::current_path(back);
    return t;
}

void print_stages(const char *what, const StageTimes &t) {
    const double listing = t.inventory - t.sorted;
    std::printf("%s:\n", what);
    std::printf("  listing                      %8.4f s\n", listing);
    std::printf("  sorting                      %8.4f s\n", t.sorted);
    std::printf("  (sorting the names reversed  %8.4f s)\n", t.reversed);
    std::printf("  caption name pass            %8.4f s\n", t.captions);
    std::printf("  reconciling                  %8.4f s\n", t.reconcile);
    std::printf("  writing the album pages      %8.4f s\n", t.pages);
    const double tables = t.inventory + t.reconcile;
    std::printf("  listing+sorting+reconciling  %8.4f s, %s writing the pages\n", tables,
                tables < t.pages ? "less than" : "NOT less than");
}

// The first run writes the pages into a fresh folder; the reruns replace them, as a user's
// second run does, each after the pages before it have reached the disk.
void report_stages(const std::string &dir) {
    constexpr int reruns = 9;
    print_stages("stages of the large run, fresh folder", stages(dir));
    std::vector<StageTimes> runs;
    runs.reserve(reruns);
    for (int r = 0; r < reruns; ++r) {
        bench::settle(dir); // the last run's pages on the disk, as a user's rerun finds them
        runs.push_back(stages(dir));
    }
    const auto median = [&runs](double StageTimes::*field) {
        std::vector<double> v;
        v.reserve(runs.size());
        for (const auto &t : runs)
            v.push_back(t.*field);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const StageTimes m{median(&StageTimes::inventory), median(&StageTimes::sorted),
                       median(&StageTimes::reversed),  median(&StageTimes::captions),
                       median(&StageTimes::reconcile), median(&StageTimes::pages)};
    print_stages("stages of the large run replacing its pages, median of 9", m);
}

} // namespace

int main() {
    for (const auto &[files, names] : {std::pair{10, 10}, std::pair{999, 1000}}) {
        const std::string dir = make_album(files, names);
        const bench::RunFigures run = bench::run_program(dir, "bench");
        std::printf("whole run, %4d files, %4d names: %8.4f s, peak %ld KiB, status %d\n", files,
                    names, run.seconds, run.max_rss_kib, run.status);
        if (files == 999) {
            bench::remove_folder(dir);
            const std::string again = make_album(files, names);
            report_stages(again);
            bench::remove_folder(again);
        } else {
            bench::remove_folder(dir);
        }
    }
    return 0;
}
