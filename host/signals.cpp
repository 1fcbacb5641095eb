#include "host/signals.h"

#include "host/ttyconsole.h"

#include <csignal>
#include <cstdlib>

namespace host {

namespace {

void FATAL(int sig) {
    TERMRESTORE();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void STOP(int sig) {
    TERMRESTORE();
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig); // stops until continued; not at all in an orphaned process group
    TERMREAPPLY();
    std::signal(sig, STOP);
}

// Stopped from outside (SIGSTOP), the program had no chance to give the terminal back, and
// the shell has since put its own mode in place.
void CONTINUED(int) {
    TERMREAPPLY();
}

void ATEXIT() {
    TERMRESTORE();
}

} // namespace

void INSTALLSIGNALS() {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE})
        std::signal(sig, FATAL);
    std::signal(SIGTSTP, STOP);
    std::signal(SIGCONT, CONTINUED);
    // A closed pipe and a write beyond the file-size limit are ordinary write errors.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    std::atexit(ATEXIT);
}

} // namespace host
