// What the benchmarks share: scratch folders, timing, and runs of the real program.
#pragma once

#include <string>
#include <vector>

namespace bench {

/// Seconds on a monotonic clock.
double NOW();

/// A fresh folder under the temporary folder.
std::string FRESHDIR(const std::string &tag);

/// Removes a folder and everything in it.
void REMOVE(const std::string &dir);

/// Writes a file.
void PUT(const std::string &path, const std::string &bytes);

/// One run of the real program: wall time and peak resident memory.
struct RUNFIGURES {
    double SECONDS;
    long MAXRSSKIB;
    int STATUS;
};

/// Runs the program in dir with the given argument, without a terminal and with empty input.
RUNFIGURES RUNPROGRAM(const std::string &dir, const std::string &root);

/// Seconds that a shell command takes.
double TIMESHELL(const std::string &command);

/// Bytes and number of the files in dir whose names end in suffix.
std::pair<long long, long> FILESWITH(const std::string &dir, const std::string &suffix);

} // namespace bench
