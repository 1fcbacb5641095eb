#include "host/statements/iocheck.h"

#include "host/base/halt.h"
#include "host/base/ioresult.h"
#include "host/base/printable.h"
#include "host/services/console.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace host {

namespace {

FailureReport form = FailureReport::io_error; // how failures are reported now

} // namespace

ComplaintReports::ComplaintReports() : before_(form) {
    form = FailureReport::complaint;
}

ComplaintReports::~ComplaintReports() {
    form = before_;
}

FailureReport failure_report() {
    return form;
}

std::string refusal_reason(Refusal why) {
    return std::string(refusal_words(why).named) + ", not used";
}

void complain_of_refusal(std::string_view name, Refusal why) {
    end_program(2, error_line(printable(name) + ": " + refusal_reason(why)));
}

std::uint32_t statement_id(const char *file, unsigned line) {
    // FNV-1a over the file's path and the line. The build names the file by its path in the
    // tree, so that where the tree or the build lies does not matter.
    const std::string_view name = file;
    std::uint32_t h = 2166136261u;
    const auto mix = [&h](unsigned char c) { h = (h ^ c) * 16777619u; };
    for (const char c : name)
        mix(static_cast<unsigned char>(c));
    for (; line != 0; line >>= 8)
        mix(line & 0xFF);
    return h;
}

int exit_status(int n) {
    return (n >= 1 && n <= 255) ? n : 255;
}

void report_io_error(Site at) {
    const std::string cause = pending_cause();
    const int code = IORESULT();
    if (form == FailureReport::complaint) {
        end_program(2, error_line(cause.empty() ? "I/O error " + std::to_string(code) : cause));
    }
    char id[9];
    std::snprintf(id, sizeof id, "%08X", static_cast<unsigned>(statement_id(at.file, at.line)));
    // The report runs with the error test off: a console that fails now must not report
    // itself, and the status stays the first error's.
    unchecked::end_line(); // the report starts a line of its own, as after "trip.htm " or a prompt
    unchecked::WRITELN("IO-Error ", code, " at 0x", std::string_view(id, 8));
    IORESULT();
    // The report's number is the program's; what failed and why is said as Linux programs
    // say it, once the terminal is the shell's again.
    end_program(exit_status(code), cause.empty() ? std::string() : error_line(cause));
}

} // namespace host
