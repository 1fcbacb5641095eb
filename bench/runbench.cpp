// The whole run at the largest tables (999 image files, 1000 caption names, half of them
// unmatched) beside the same run with 10 files, and for the large run the time of each
// stage (listing, sorting, reconciling, writing the pages) measured in one process.
#include "album/albumwriter.h"
#include "album/captionpass.h"
#include "album/globals.h"
#include "album/inventory.h"
#include "album/reconcile.h"
#include "bench/benchutil.h"
#include "dirlist/globals.h"
#include "dirlist/sortfile.h"
#include "host/console.h"
#include "host/ioresult.h"
#include "host/nullconsole.h"
#include "host/statements.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// A folder of files image files and a caption file naming files names, half of them absent.
std::string MAKEALBUM(int files, int names) {
    std::string dir = bench::FRESHDIR("run");
    for (int i = 1; i <= files; ++i)
        bench::PUT(dir + "/IMG" + std::to_string(i) + ".JPG", "");
    std::string text = "Benchmark run\r\n\r\n";
    for (int i = 1; i <= names; ++i) {
        const std::string name =
            i % 2 ? "IMG" + std::to_string(i) + ".JPG" : "ABSENT" + std::to_string(i) + ".JPG";
        text += name + " caption " + std::to_string(i) + "\r\n\r\n";
    }
    bench::PUT(dir + "/bench.txt", text);
    return dir;
}

struct STAGETIMES {
    double INVENTORY, SORTED, REVERSED, CAPTIONS, RECONCILE, PAGES;
};

STAGETIMES STAGES(const std::string &dir) {
    STAGETIMES t{};
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    host::NULLCONSOLE con;
    host::USECONSOLE(&con);
    album::FNROOT = "bench";
    host::ASSIGN(album::MFL, "missing.txt");
    host::REWRITE(album::MFL);
    host::ASSIGN(album::IFL, "bench.txt");
    host::RESET(album::IFL);

    const auto timed = [](auto step) {
        const double at = bench::NOW();
        step();
        return bench::NOW() - at;
    };
    t.INVENTORY = timed(album::INVENTORY);
    // What the inventory's own sort cost: the same sort on the same, already sorted, names.
    t.SORTED = timed(dirlist::SORTFILE);
    // The sort once more on the same names in the worst order, for its own figure.
    for (int i = 1, j = dirlist::NUMFILS; i < j; ++i, --j) {
        std::swap(dirlist::FNAMS[i], dirlist::FNAMS[j]);
        std::swap(dirlist::FLOWER[i], dirlist::FLOWER[j]);
        std::swap(dirlist::FATTR[i], dirlist::FATTR[j]);
        std::swap(dirlist::FLEN[i], dirlist::FLEN[j]);
    }
    t.REVERSED = timed(dirlist::SORTFILE);
    t.CAPTIONS = timed(album::CAPTIONNAMES);
    t.RECONCILE = timed(album::RECONCILE);
    t.PAGES = timed(album::ALBUMPASS);
    host::CLOSE(album::MFL);
    host::IORESULT();
    host::USECONSOLE(nullptr);
    std::filesystem::current_path(back);
    return t;
}

void PRINT(const char *what, const STAGETIMES &t) {
    const double listing = t.INVENTORY - t.SORTED;
    std::printf("%s:\n", what);
    std::printf("  listing                      %8.4f s\n", listing);
    std::printf("  sorting                      %8.4f s\n", t.SORTED);
    std::printf("  (sorting the names reversed  %8.4f s)\n", t.REVERSED);
    std::printf("  caption name pass            %8.4f s\n", t.CAPTIONS);
    std::printf("  reconciling                  %8.4f s\n", t.RECONCILE);
    std::printf("  writing the album pages      %8.4f s\n", t.PAGES);
    const double tables = t.INVENTORY + t.RECONCILE;
    std::printf("  listing+sorting+reconciling  %8.4f s, %s writing the pages\n", tables,
                tables < t.PAGES ? "less than" : "NOT less than");
}

// The first run writes the pages into a fresh folder; the reruns replace them, as a user's
// second run does, each after the pages before it have reached the disk.
void REPORTSTAGES(const std::string &dir) {
    constexpr int RERUNS = 9;
    PRINT("stages of the large run, fresh folder", STAGES(dir));
    std::vector<STAGETIMES> runs;
    runs.reserve(RERUNS);
    for (int r = 0; r < RERUNS; ++r) {
        bench::settle(dir); // the last run's pages on the disk, as a user's rerun finds them
        runs.push_back(STAGES(dir));
    }
    const auto median = [&runs](double STAGETIMES::*field) {
        std::vector<double> v;
        v.reserve(runs.size());
        for (const auto &t : runs)
            v.push_back(t.*field);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const STAGETIMES m{median(&STAGETIMES::INVENTORY), median(&STAGETIMES::SORTED),
                       median(&STAGETIMES::REVERSED),  median(&STAGETIMES::CAPTIONS),
                       median(&STAGETIMES::RECONCILE), median(&STAGETIMES::PAGES)};
    PRINT("stages of the large run replacing its pages, median of 9", m);
}

} // namespace

int main() {
    for (const auto &[files, names] : {std::pair{10, 10}, std::pair{999, 1000}}) {
        const std::string dir = MAKEALBUM(files, names);
        const bench::RUNFIGURES run = bench::RUNPROGRAM(dir, "bench");
        std::printf("whole run, %4d files, %4d names: %8.4f s, peak %ld KiB, status %d\n", files,
                    names, run.SECONDS, run.MAXRSSKIB, run.STATUS);
        if (files == 999) {
            bench::REMOVE(dir);
            const std::string again = MAKEALBUM(files, names);
            REPORTSTAGES(again);
            bench::REMOVE(again);
        } else {
            bench::REMOVE(dir);
        }
    }
    return 0;
}
