#include "host/statements/program.h"

#include "host/base/halt.h"
#include "host/base/ioresult.h"
#include "host/posix/replacement.h"
#include "host/posix/standardstreams.h"
#include "host/services/console.h"
#include "host/services/signals.h"
#include "host/services/textfile.h"
#include "host/statements/iocheck.h"

#include <span>
#include <utility>

namespace host {

namespace {

std::span<char *> args; // the arguments after the program name, for the whole run

// How body ended: status 0 and no message, or what a HALT or an I/O error report gave.
ProgramEnd run(void (*body)(void *), void *context) {
    try {
        body(context);
    } catch (ProgramEnd &end) {
        return std::move(end);
    }
    return {0, {}};
}

// The files still open are made their names' files, the last console line is ended, and
// output gathered for a file or pipe is passed on: a file or a console that fails only here
// still ends the run with the I/O error report.
void end_of_run() {
    unchecked::commit_open_files();
    unchecked::end_line();
    flush_console();
    IOCHECK();
}

} // namespace

int PARAMCOUNT() {
    return static_cast<int>(args.size());
}

std::string PARAMSTR(int i) {
    if (i < 1 || i > PARAMCOUNT()) return {};
    return args[static_cast<std::size_t>(i - 1)];
}

int run_program(int argc, char **argv, void (*body)(void *), void *context) {
    keep_standard_streams();
    args = std::span<char *>(argv, static_cast<std::size_t>(argc)).subspan(argc > 0 ? 1 : 0);
    install_signals();
    ProgramEnd end = run(body, context);
    // After an I/O error the report has ended its line, and that first error stands; a stop
    // with status 0 keeps its message unless the end of the run fails.
    if (end.status == 0) {
        if (ProgramEnd last = run([](void *) { end_of_run(); }, nullptr); last.status != 0)
            end = std::move(last);
    }
    // A run that failed replaces no file with what it was writing, wherever its files live.
    if (end.status != 0) drop_all_replacements();
    flush_console(); // the report of a failure at the end
    IORESULT();      // nothing is left to report a console that failed again
    release_console();
    // After the terminal is the shell's again, where a line of standard error shows as such.
    if (!end.message.empty()) write_stderr(end.message);
    return end.status;
}

} // namespace host
