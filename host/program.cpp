#include "host/program.h"

#include "host/console.h"
#include "host/iocheck.h"
#include "host/ioresult.h"
#include "host/signals.h"
#include "host/standardout.h"

#include <cerrno>
#include <fcntl.h>
#include <span>
#include <unistd.h>
#include <utility>

namespace host {

namespace {

std::span<char *> args; // the arguments after the program name, for the whole run

// A closed standard stream would hand its number to the next file opened, and console
// text would then land in the report or a page: give each closed one /dev/null.
void keep_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

// How body ended: status 0 and no message, or what a HALT or an I/O error report gave.
ProgramEnd run(void (*body)()) {
    try {
        body();
    } catch (ProgramEnd &end) {
        return std::move(end);
    }
    return {0, {}};
}

// The last console line is ended, and output gathered for a file or pipe is passed on:
// a console that fails only here still ends the run with the I/O error report.
void end_of_run() {
    unchecked::end_line();
    flush_console();
    IOCHECK();
}

} // namespace

void HALT(int status) {
    throw ProgramEnd{status, {}};
}

void end_program(int status, std::string message) {
    throw ProgramEnd{status, std::move(message)};
}

int PARAMCOUNT() {
    return static_cast<int>(args.size());
}

std::string PARAMSTR(int i) {
    if (i < 1 || i > PARAMCOUNT()) return {};
    return args[static_cast<std::size_t>(i - 1)];
}

int run_program(int argc, char **argv, void (*body)()) {
    keep_standard_streams();
    args = std::span<char *>(argv, static_cast<std::size_t>(argc)).subspan(argc > 0 ? 1 : 0);
    install_signals();
    ProgramEnd end = run(body);
    // After an I/O error the report has ended its line, and that first error stands.
    if (end.status == 0) end = run(end_of_run);
    flush_console(); // the report of a failure at the end
    IORESULT();      // nothing is left to report a console that failed again
    release_console();
    // After the terminal is the shell's again, where a line of standard error shows as such.
    if (!end.message.empty()) write_stderr(end.message);
    return end.status;
}

} // namespace host
