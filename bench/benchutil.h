// What the benchmarks share: scratch folders, timing, runs of programs and the floor's
// recipe.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

/// Seconds on a monotonic clock.
double NOW();

/// A fresh folder under the temporary folder; ends the benchmark when none can be made.
std::string FRESHDIR(const std::string &tag);

/// Makes the folder dir; ends the benchmark when it cannot be made.
void make_folder(const std::string &dir);

/// Removes a folder and everything in it.
void REMOVE(const std::string &dir);

/// Writes a file.
void PUT(const std::string &path, const std::string &bytes);

/// The program under measurement: $SNAPLEAF_BENCH_EXE when set (an older build, to compare),
/// else the one built with the benchmark.
std::string program_path();

/// One run of a program: wall time, processor time and peak resident memory. The peak
/// includes what the benchmark held when it forked, so the benchmarks fork while small.
struct RUNFIGURES {
    double SECONDS;    // wall time from fork to reaping
    double CPUSECONDS; // user and system time of the run
    long MAXRSSKIB;    // peak resident memory
    int STATUS;        // exit status, -1 after a signal
};

/// Runs argv (argv[0] the program's path) in dir, in a session of its own without a
/// terminal, every standard stream on /dev/null.
RUNFIGURES run(const std::string &dir, const std::vector<std::string> &argv);

/// Runs the program under measurement in dir with the given root name.
RUNFIGURES RUNPROGRAM(const std::string &dir, const std::string &root);

/// Passes the file system's unwritten data to the disk, as the time between a run and its
/// rerun does for a user: a rerun then truncates pages that are on the disk, not pages that
/// the kernel still holds back, whose truncation waits for the disk.
void settle(const std::string &dir);

/// Seconds that a shell command takes.
double TIMESHELL(const std::string &command);

/// Bytes and number of the files in dir whose names end in suffix.
std::pair<long long, long> FILESWITH(const std::string &dir, const std::string &suffix);

/// Removes the files of dir whose names end in suffix.
void remove_with(const std::string &dir, const std::string &suffix);

/// Writes the floor's recipe from the pages (*.htm) that a run left in dir: one line
/// "NAME SIZE" a page, an empty line, then the pages' bytes in the same order.
void write_recipe(const std::string &dir, const std::string &recipe);

/// The middle value (the upper one of an even count); 0 for none.
double median(std::vector<double> v);

/// Medians of paired runs of the program and another command.
struct paired {
    double program;     // the program's wall time, seconds
    double other;       // the other command's
    double ratio;       // of the two, pair by pair
    double program_cpu; // the program's processor time
    double other_cpu;   // the other command's
    long peak_kib;      // the program's largest peak memory
};

/// Runs the program (root name "bench") in progdir and other in otherdir in turn, rounds
/// times, the program first in even rounds; prepare(folder) runs before each run, untimed.
paired pair_runs(int rounds, const std::string &progdir, const std::string &otherdir,
                 const std::vector<std::string> &other,
                 const std::function<void(const std::string &)> &prepare);

/// Prints one paired figure and its target (none when 0): wall times with the ratio, then
/// processor times.
void print_pair(const char *what, const char *other, const paired &m, double target);

} // namespace bench
