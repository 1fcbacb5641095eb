// What the benchmarks share: scratch folders, timing, runs of programs and the baseline's
// recipe.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

/// Seconds on a monotonic clock.
double now();

/// A fresh folder under the temporary folder; ends the benchmark when none can be made.
std::string fresh_dir(const std::string &tag);

/// Makes the folder dir; ends the benchmark when it cannot be made.
void make_folder(const std::string &dir);

/// Removes a folder and everything in it.
void remove_folder(const std::string &dir);

/// Writes a file.
void put_file(const std::string &path, const std::string &bytes);

/// The program under measurement: $SNAPLEAF_BENCH_EXE when set (an older build, to compare),
/// else the one built with the benchmark.
std::string program_path();

/// One run of a program: wall time, processor time and peak resident memory. The peak
/// includes what the benchmark held when it forked, so the benchmarks fork while small.
struct RunFigures {
    double seconds;     // wall time from fork to reaping
    double cpu_seconds; // user and system time of the run
    long max_rss_kib;   // peak resident memory
    int status;         // exit status, -1 after a signal
};

/// Runs argv (argv[0] the program's path) in dir, in a session of its own without a
/// terminal, every standard stream on /dev/null.
RunFigures run(const std::string &dir, const std::vector<std::string> &argv);

/// Runs the program under measurement in dir with the given root name.
RunFigures run_program(const std::string &dir, const std::string &root);

/// Passes the file system's unwritten data to the disk, as the time between a run and its
/// rerun does for a user: a rerun then truncates pages that are on the disk, not pages that
/// the kernel still holds back, whose truncation waits for the disk.
void settle(const std::string &dir);

/// Seconds that a shell command takes.
double time_shell(const std::string &command);

/// Bytes and number of the files in dir whose names end in suffix.
std::pair<long long, long> files_with(const std::string &dir, const std::string &suffix);

/// Removes the files of dir whose names end in suffix.
void remove_with(const std::string &dir, const std::string &suffix);

/// Writes the baseline's recipe from the pages (*.htm) that a run left in dir: one line
/// "NAME SIZE" a page, an empty line, then the pages' bytes in the same order.
void write_recipe(const std::string &dir, const std::string &recipe);

/// The middle value (the upper one of an even count); 0 for none.
double median(std::vector<double> v);

/// Medians of paired runs of the program and another command.
struct Paired {
    double program;     // the program's wall time, seconds
    double other;       // the other command's
    double ratio;       // of the two, pair by pair
    double program_cpu; // the program's processor time
    double other_cpu;   // the other command's
    long peak_kib;      // the program's largest peak memory
};

/// Runs the program (root name "bench") in prog_dir and other in other_dir in turn, rounds
/// times, the program first in even rounds; prepare(folder) runs before each run, untimed.
Paired pair_runs(int rounds, const std::string &prog_dir, const std::string &other_dir,
                 const std::vector<std::string> &other,
                 const std::function<void(const std::string &)> &prepare);

/// Prints one paired figure and its target (none when 0): wall times with the ratio, then
/// processor times.
void print_pair(const char *what, const char *other, const Paired &m, double target);

} // namespace bench
