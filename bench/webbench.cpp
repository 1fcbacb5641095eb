// snapleaf --web against the image tools a user would otherwise run, on camera-sized
// photographs that the benchmark makes itself (bench/photos.h), in one run:
//  - 300 pictures from nothing: --web (web copies and thumbnails) against vipsthumbnail on
//    every core (xargs -P) and against ImageMagick's mogrify, in paired runs that alternate;
//  - a rerun of --web with nothing changed against a plain run of the same album, and one
//    after a single picture changed;
//  - the peak memory of --web on 2, 8 and every core (taskset), and its time at 100, 300 and
//    999 pictures (the largest album).
// Every run is a process of its own without a terminal, standard input on /dev/null. Before
// each run the inputs are read once, so that every run finds them in memory alike, and the
// file system's unwritten data goes to the disk. Prints one table of figures.
// SNAPLEAF_BENCH_EXE names another build of the program to measure in place of this one;
// SNAPLEAF_BENCH_PHOTOS the folder the photographs are kept in between runs.
#include "bench/benchutil.h"
#include "bench/photos.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int pictures = 300;                    // the album of the side-by-side figures
constexpr int growth[] = {100, pictures, 999};   // the sizes of the growth figures, up to the
                                                 // largest album the tables hold
constexpr int vips_rounds = 5;                   // paired runs against vipsthumbnail
constexpr int magick_rounds = 3;                 // paired runs against mogrify, which is slow
constexpr int rerun_rounds = 11;                 // paired reruns against plain runs
constexpr int growth_rounds = 3;                 // runs at each size of the growth figures
constexpr int core_rounds = 3;                   // runs on each number of cores
constexpr int core_counts[] = {2, 8};            // cores of the memory figures, then all
constexpr double photo_bytes = 4.6e6;            // room that one photograph takes, at most
constexpr double output_bytes = 0.6e6;           // room for its web copy and thumbnail
constexpr double spare_bytes = 1024.0 * 1048576; // room left for everyone else

bool on_path(const std::string &command) {
    const char *path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::string file = dirs.substr(at, end - at) + "/" + command;
        if (end > at && ::access(file.c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

// Free bytes on the file system that holds path (or its nearest existing parent).
double free_bytes(std::filesystem::path path) {
    while (!path.empty() && !std::filesystem::exists(path))
        path = path.parent_path();
    struct statvfs fs {};
    if (::statvfs(path.empty() ? "." : path.c_str(), &fs) != 0) return 0;
    return static_cast<double>(fs.f_bavail) * static_cast<double>(fs.f_frsize);
}

// A folder of the photographs 1..count (hard links to the kept ones, copies where the kept
// folder lies on another file system) and the caption file bench.txt naming all of them.
std::string make_album(const std::string &dir, const std::string &photos, int count) {
    bench::make_folder(dir);
    std::ofstream text(dir + "/bench.txt", std::ios::binary);
    text << "Benchmark album of camera pictures\r\n\r\n";
    for (int number = 1; number <= count; ++number) {
        const std::string name = bench::photo_name(number);
        const std::string from = std::string(photos).append("/").append(name);
        const std::string to = std::string(dir).append("/").append(name);
        if (::link(from.c_str(), to.c_str()) != 0) std::filesystem::copy_file(from, to);
        text << name << " Picture number " << number << " of the album, "
             << (bench::photo_turned(number) ? "upright" : "across") << "\r\n\r\n";
    }
    return dir;
}

// Reads the photographs of an album once, so that the run after it finds them in memory.
void read_inputs(const std::string &dir, int count) {
    std::vector<char> buffer(1 << 20);
    for (int number = 1; number <= count; ++number) {
        const int fd = ::open((dir + "/" + bench::photo_name(number)).c_str(), O_RDONLY);
        if (fd < 0) continue;
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
        }
        ::close(fd);
    }
}

// A command under measurement: what it runs, where, and what is done before each run,
// untimed.
struct Command {
    std::string dir;
    std::vector<std::string> argv;
    std::function<void()> prepare;
};

bench::RunFigures run_once(const Command &c) {
    c.prepare();
    bench::settle(c.dir);
    return bench::run(c.dir, c.argv);
}

// The medians of a command's runs, its largest peak and the last exit status that was not 0.
struct Figures {
    double wall = 0;
    double cpu = 0;
    long peak_kib = 0;
    int status = 0;
    double ratio = 0;  // of a paired command: the median of its time over the other's, pair by pair
    double lowest = 0; // and the least and greatest of those ratios
    double highest = 0;
};

Figures summed(const std::vector<bench::RunFigures> &runs) {
    std::vector<double> wall;
    std::vector<double> cpu;
    Figures f;
    for (const auto &r : runs) {
        wall.push_back(r.seconds);
        cpu.push_back(r.cpu_seconds);
        f.peak_kib = std::max(f.peak_kib, r.max_rss_kib);
        if (r.status != 0) f.status = r.status;
    }
    f.wall = bench::median(wall);
    f.cpu = bench::median(cpu);
    return f;
}

Figures alone(int rounds, const Command &c) {
    std::vector<bench::RunFigures> runs;
    runs.reserve(rounds);
    for (int r = 0; r < rounds; ++r)
        runs.push_back(run_once(c));
    return summed(runs);
}

// Paired runs of a and b, a first in even rounds; b's ratio is the median of b's time over
// a's.
std::pair<Figures, Figures> paired(int rounds, const Command &a, const Command &b) {
    std::vector<bench::RunFigures> ra;
    std::vector<bench::RunFigures> rb;
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            ra.push_back(run_once(a));
            rb.push_back(run_once(b));
        } else {
            rb.push_back(run_once(b));
            ra.push_back(run_once(a));
        }
        ratios.push_back(rb.back().seconds / ra.back().seconds);
    }
    std::pair<Figures, Figures> m{summed(ra), summed(rb)};
    m.second.ratio = bench::median(ratios);
    m.second.lowest = *std::min_element(ratios.begin(), ratios.end());
    m.second.highest = *std::max_element(ratios.begin(), ratios.end());
    return m;
}

// One line of the table.
struct Row {
    std::string what;
    int pictures;
    Figures f;
    std::string against; // the comparison and its target, if any
};

template <typename... Values> std::string format(const char *pattern, Values... values) {
    char text[200];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// "met" or by how much the figure missed its target.
std::string verdict(double value, double target, bool at_most) {
    if (at_most ? value <= target : value >= target) return "met";
    const double by = at_most ? value / target - 1 : target / value - 1;
    return format("MISSED by %.0f%%", by * 100);
}

// The least and greatest ratio of the pairs, turned over when the figure shown is the other
// command's time over this one's.
std::string spread(const Figures &f, bool turned) {
    return turned ? format("; pairs %.2f-%.2fx", 1 / f.highest, 1 / f.lowest)
                  : format("; pairs %.1f-%.1fx", f.lowest, f.highest);
}

void print_table(const std::vector<Row> &rows) {
    std::printf("\n%-40s %8s %9s %8s %5s %8s  %s\n", "", "pictures", "wall s", "cpu s", "cores",
                "peak MiB", "against (target)");
    for (const Row &r : rows) {
        std::printf("%-40s %8d %9.4f %8.2f %5.1f %8.1f  %s", r.what.c_str(), r.pictures, r.f.wall,
                    r.f.cpu, r.f.cpu / r.f.wall, static_cast<double>(r.f.peak_kib) / 1024.0,
                    r.against.c_str());
        if (r.f.status != 0) std::printf("  [exit status %d]", r.f.status);
        std::printf("\n");
    }
}

// What --web wrote into out: copies, thumbnails and their bytes.
struct Written {
    long copies = 0;
    long thumbs = 0;
    long long bytes = 0;
};

Written written(const std::string &out) {
    Written w;
    if (!std::filesystem::is_directory(out)) return w;
    const auto [copy_bytes, copies] = bench::files_with(out, ".JPG");
    w.copies = copies;
    w.bytes = copy_bytes;
    if (std::filesystem::is_directory(out + "/thumbs")) {
        const auto [thumb_bytes, thumbs] = bench::files_with(out + "/thumbs", ".JPG");
        w.thumbs = thumbs;
        w.bytes += thumb_bytes;
    }
    return w;
}

Command web_command(const std::string &album, int count) {
    return {album, {bench::program_path(), "--web", "out", "bench"}, [album, count] {
                bench::remove_folder(album + "/out");
                read_inputs(album, count);
            }};
}

// A shell command run in album that writes into the folder out beside it, made empty first.
Command tool_command(const std::string &album, int count, const std::string &out,
                     const std::string &line) {
    const std::string folder = std::filesystem::path(album).parent_path() / out;
    return {album, {"sh", "-c", line}, [album, count, folder] {
                bench::remove_folder(folder);
                bench::make_folder(folder);
                read_inputs(album, count);
            }};
}

// count, the largest size of the growth figures, when the disks of the photographs and of the
// scratch folder have room for its photographs and its output; else 0, said so.
int room_for(const std::string &photos, const std::string &scratch, int count) {
    const double needed =
        bench::photos_missing(photos, count) * photo_bytes + count * output_bytes + spare_bytes;
    const double have = std::min(free_bytes(photos), free_bytes(scratch));
    if (have >= needed) return count;
    std::printf("(%d pictures skipped: %.1f GB free, %.1f GB needed)\n", count, have / 1e9,
                needed / 1e9);
    return 0;
}

} // namespace

int main() {
    const long cores = std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
    double load[3] = {};
    ::getloadavg(load, 3);
    const std::string photos = bench::photo_folder();
    const std::string scratch = bench::fresh_dir("web");
    std::printf("snapleaf --web benchmark: %ld cores, load %.1f %.1f %.1f at the start\n", cores,
                load[0], load[1], load[2]);
    const int largest = room_for(photos, scratch, growth[2]);
    const int made = bench::photos_missing(photos, std::max(largest, pictures));
    const double making = bench::now();
    bench::make_photos(photos, std::max(largest, pictures));
    std::printf("photographs (4000x3000, every fifth with EXIF orientation 6) kept in %s "
                "(set SNAPLEAF_BENCH_PHOTOS for another folder); %d made now in %.1f s\n",
                photos.c_str(), made, bench::now() - making);

    std::vector<Row> rows;
    const std::string album = make_album(scratch + "/album", photos, pictures);
    const Command web = web_command(album, pictures);

    // The first run shows whether this build writes web albums at all, and what it writes.
    const bench::RunFigures first = run_once(web);
    const Written w = written(album + "/out");
    const bool has_web = w.copies > 0;
    const auto [input_bytes, inputs] = bench::files_with(album, ".JPG");
    std::printf("%ld pictures, %.2f GB; medians of paired runs that alternate (%d rounds against "
                "vipsthumbnail, %d against mogrify, %d reruns, %d at each growth size), the "
                "inputs read once before each run\n",
                inputs, static_cast<double>(input_bytes) / 1e9, vips_rounds, magick_rounds,
                rerun_rounds, growth_rounds);
    if (has_web)
        std::printf("--web wrote %ld copies and %ld thumbnails, %.1f MiB (exit status %d)\n",
                    w.copies, w.thumbs, static_cast<double>(w.bytes) / 1048576.0, first.status);
    else
        std::printf("this build writes no web album (--web: exit status %d): its lines are "
                    "left out\n",
                    first.status);
    std::fflush(stdout);

    const long per_call = std::max(1L, pictures / (4 * cores));
    const std::string vips_line = "printf '%s\\n' IMG_*.JPG | xargs -P " + std::to_string(cores) +
                                  " -n " + std::to_string(per_call) +
                                  " vipsthumbnail --size x760 -o '../vipsthumbnail/%s.jpg[Q=85]'";
    const std::string vips_what =
        "vipsthumbnail x760, xargs -P " + std::to_string(cores) + " -n " + std::to_string(per_call);
    if (!on_path("vipsthumbnail")) {
        std::printf("vipsthumbnail is not installed (Debian's libvips-tools): its line is left "
                    "out\n");
    } else {
        const Command vips = tool_command(album, pictures, "vipsthumbnail", vips_line);
        if (has_web) {
            const auto [p, v] = paired(vips_rounds, web, vips);
            rows.push_back({"--web from nothing (copies and thumbs)", pictures, p, ""});
            rows.push_back({vips_what, pictures, v,
                            format("--web takes %.2fx its time (<= 0.70x) ", 1 / v.ratio) +
                                verdict(1 / v.ratio, 0.70, true) + spread(v, true)});
        } else {
            rows.push_back({vips_what, pictures, alone(vips_rounds, vips), ""});
        }
    }

    const std::string magick_line =
        "mogrify -path ../mogrify -auto-orient -resize 'x760>' -quality 85 IMG_*.JPG";
    if (!on_path("mogrify")) {
        std::printf("ImageMagick's mogrify is not installed (Debian's imagemagick, which only "
                    "this benchmark uses): its line is left out\n");
    } else {
        const Command magick = tool_command(album, pictures, "mogrify", magick_line);
        const std::string what = "mogrify, one process (ImageMagick)";
        if (has_web) {
            const auto [p, m] = paired(magick_rounds, web, magick);
            rows.push_back({what, pictures, m,
                            format("--web is %.1fx faster (>= 25x) ", m.ratio) +
                                verdict(m.ratio, 25, false) + spread(m, false)});
        } else {
            rows.push_back({what, pictures, alone(magick_rounds, magick), ""});
        }
    }

    if (has_web) {
        // The rerun finds the copies of the run before; the plain run, in a folder of the
        // same pictures, replaces the pages of its own run before.
        const std::string plain_album = make_album(scratch + "/plain", photos, pictures);
        const Command rerun{album, web.argv, [] {}};
        const Command plain{plain_album, {bench::program_path(), "bench"}, [plain_album] {
                                std::filesystem::remove(plain_album + "/missing.txt");
                            }};
        run_once(web);
        run_once(plain);
        const auto [r, p] = paired(rerun_rounds, rerun, plain);
        rows.push_back({"--web rerun, nothing changed", pictures, r,
                        format("%.2fx a plain run's time (<= 1.00x) ", 1 / p.ratio) +
                            verdict(1 / p.ratio, 1.0, true) + spread(p, true)});
        rows.push_back({"plain run (snapleaf bench)", pictures, p, ""});
        bench::remove_folder(plain_album);

        // One picture given a new time: its copies are made again, from one decode.
        const std::string touched = album + "/" + bench::photo_name(1);
        const Command one{album, web.argv, [touched] {
                              const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
                              ::utimensat(AT_FDCWD, touched.c_str(), now, 0);
                          }};
        const Figures o = alone(rerun_rounds, one);
        rows.push_back({"--web rerun, one picture changed", pictures, o,
                        format("%.2fx the rerun with nothing changed", o.wall / r.wall)});

        // The peak memory on fewer cores: the workers follow the cores the program may use.
        std::vector<long> counts(std::begin(core_counts), std::end(core_counts));
        counts.push_back(cores);
        for (const long n : counts) {
            if (n > cores) continue;
            Command limited = web;
            limited.argv.insert(limited.argv.begin(),
                                {"taskset", "-c", "0-" + std::to_string(n - 1)});
            const Figures c = alone(core_rounds, limited);
            rows.push_back({"--web from nothing, taskset -c 0-" + std::to_string(n - 1), pictures,
                            c, format("%.1f MiB peak", c.peak_kib / 1024.0)});
        }

        // The sizes in turn, round after round, so that what else the machine does falls on
        // each of them alike.
        std::vector<int> sizes;
        std::vector<Command> commands;
        for (const int count : growth) {
            if (count > std::max(largest, pictures)) continue;
            sizes.push_back(count);
            commands.push_back(web_command(
                count == pictures
                    ? album
                    : make_album(scratch + "/album" + std::to_string(count), photos, count),
                count));
        }
        std::vector<std::vector<bench::RunFigures>> runs(sizes.size());
        for (int r = 0; r < growth_rounds; ++r)
            for (std::size_t k = 0; k < sizes.size(); ++k)
                runs[k].push_back(run_once(commands[k]));
        const double smallest = summed(runs[0]).wall;
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            const Figures g = summed(runs[k]);
            rows.push_back(
                {"--web from nothing, growth", sizes[k], g,
                 format("%.1f ms a picture; ", g.wall / sizes[k] * 1e3) +
                     format("%.2fx the time of %d pictures", g.wall / smallest, sizes[0]) +
                     format(" (linear %.2fx)", static_cast<double>(sizes[k]) / sizes[0])});
        }
    }
    print_table(rows);
    std::printf("vipsthumbnail's line: %s\nmogrify's line: %s\n", vips_line.c_str(),
                magick_line.c_str());
    ::getloadavg(load, 3);
    std::printf("load %.1f %.1f %.1f at the end; cores busy: processor time over wall time\n",
                load[0], load[1], load[2]);
    bench::remove_folder(scratch);
    return 0;
}
