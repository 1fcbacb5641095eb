// The error test that follows every I/O statement, and the place of the statement it names.
#pragma once

#include "host/base/filestore.h"
#include "host/base/ioresult.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif

namespace host {

/// Where a statement stands in the source: its file and line.
struct Site {
    const char *file; // the source file by its path in the tree, as the build names it
    unsigned line;    // the line, from 1
};

/// The site of the call that this is a default argument of: a statement that takes
/// `Site at = here()` as its last parameter knows the line it was written on. Where the
/// standard library lacks source_location (clang before 15 on libstdc++), the compiler's
/// builtins that it is made of serve.
#ifdef __cpp_lib_source_location
constexpr Site here(std::source_location at = std::source_location::current()) {
    return {at.file_name(), static_cast<unsigned>(at.line())};
}
#else
constexpr Site here(const char *file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return {file, line};
}
#endif

/// How the error test and the checked opens report what stops them: a run's I/O error report
/// on the console, or the one line on standard error of the options that work on the caption
/// file (--init, --check, --web), as the system's own tools say it.
enum class FailureReport {
    io_error, ///< "IO-Error N at 0x..." on the console, exit status N; a refusal as a run's
    complaint ///< "snapleaf: FILE: reason" on standard error, exit status 2
};

/// While one lives, the error test and the refusals of the checked opens report as
/// complaints; its end restores the form before it. No error.
class ComplaintReports {
  public:
    ComplaintReports();
    ~ComplaintReports();
    ComplaintReports(const ComplaintReports &) = delete;
    ComplaintReports &operator=(const ComplaintReports &) = delete;

  private:
    FailureReport before_; // the form to restore
};

/// The form in which failures are reported now. No error.
FailureReport failure_report();

/// Writes the report of the pending error for the statement at `at` and ends the program,
/// as IOCHECK describes.
[[noreturn]] void report_io_error(Site at);

/// Why a name was refused, as a complaint gives the reason: the refusal's named words and
/// ", not used" ("a link of another user, not used"). No error.
std::string refusal_reason(Refusal why);

/// Ends the program (status 2) with the complaint that the rules of a shared folder refused
/// name for why: "snapleaf: NAME: a link of another user, not used".
[[noreturn]] void complain_of_refusal(std::string_view name, Refusal why);

/// The error test: when an error is pending, clears it and reports it. As a run's I/O error
/// report: writes "IO-Error N at 0x" and the eight-digit id of the statement at `at` as a
/// console line of its own, and ends the program with status N (255 when N does not fit),
/// naming on standard error the file and the reason when the error has them. As a complaint:
/// ends the program with status 2 and the line "snapleaf: FILE: reason" on standard error.
inline void IOCHECK(Site at = here()) {
    if (pending_io() != 0) report_io_error(at);
}

/// The id written by the error test for the statement at file (its whole path in the tree)
/// and line: stable across runs and build folders, distinct for files of one name.
std::uint32_t statement_id(const char *file, unsigned line);

/// The exit status that reports error number n: n when it lies in 1 to 255, else 255.
int exit_status(int n);

} // namespace host
