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
    std::raise(sig); // stops here until continued
    TERMREAPPLY();
    std::signal(sig, STOP);
}

void ATEXIT() {
    TERMRESTORE();
}

} // namespace

void INSTALLSIGNALS() {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE})
        std::signal(sig, FATAL);
    std::signal(SIGTSTP, STOP);
    std::signal(SIGPIPE, SIG_IGN);
    std::atexit(ATEXIT);
}

} // namespace host
