#include "host/services/signals.h"

#include "host/base/termsignals.h"
#include "host/posix/replacement.h"
#include "host/posix/ttyconsole.h"
#include "host/services/console.h"

#include <csignal>
#include <cstdlib>

namespace host {

namespace {

// Installs handler for sig, the one before into *before when it is not null: the signal is
// held while its handler runs, and system calls it interrupts go on unless restart is false.
// sigaction may be called from a handler.
void handle(int sig, void (*handler)(int), bool restart = true,
            struct sigaction *before = nullptr) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = restart ? SA_RESTART : 0;
    ::sigaction(sig, &sa, before);
}

// The signal is raised again once the handler returns, held until then, with its default
// action: the program ends as the signal would have ended it. Output gathered for a log is
// passed on first, so that a run killed from outside leaves what it had shown.
void fatal(int sig) {
    restore_terminal();
    pass_on_gathered();
    drop_all_replacements(); // a page cut short by the signal replaces nothing
    handle(sig, SIG_DFL);
    std::raise(sig);
}

void stop(int sig) {
    restore_terminal();
    handle(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    // Stops until continued, when the continue takes the terminal again; in an orphaned
    // process group it does not stop at all, and the next key read takes it again.
    std::raise(sig);
    handle(sig, stop);
}

// Continued after a stop, its own or one from outside (SIGSTOP), where the program had no
// chance to give the terminal back: the shell has since put its own mode in place. Installed
// so that it interrupts a key read, which can then show its prompt again.
void continued(int) {
    reapply_terminal();
}

void at_exit() {
    restore_terminal();
}

} // namespace

void install_signals() {
    // A signal the user chose to ignore stays ignored: under nohup the run outlives its
    // terminal. The signals are held while the handlers go in, so that one which was ignored
    // is never handled meanwhile: putting its ignoring back discards it.
    sigset_t all;
    sigemptyset(&all);
    for (const int sig : terminating_signals)
        sigaddset(&all, sig);
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &all, &before);
    for (const int sig : terminating_signals) {
        struct sigaction was {};
        handle(sig, fatal, true, &was);
        if (was.sa_handler == SIG_IGN) ::sigaction(sig, &was, nullptr);
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    handle(SIGTSTP, stop);
    handle(SIGCONT, continued, false);
    // A closed pipe and a write beyond the file-size limit are ordinary write errors.
    handle(SIGPIPE, SIG_IGN);
    handle(SIGXFSZ, SIG_IGN);
    std::atexit(at_exit);
}

} // namespace host
