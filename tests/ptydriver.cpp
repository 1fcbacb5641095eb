#include "tests/ptydriver.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

namespace testing_support {

namespace {

using CLOCK = std::chrono::steady_clock;

int own_copy = -1; // in a child that gave up root: its copy of the program, else -1

int DECODE(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

[[noreturn]] void EXECPROGRAM(const std::string &dir, const std::vector<std::string> &args) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<char *> argv;
    std::string prog = PROGRAM();
    argv.push_back(prog.data());
    std::vector<std::string> copies(args);
    for (auto &a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (own_copy >= 0)
        ::fexecve(own_copy, argv.data(), environ);
    else
        ::execv(prog.c_str(), argv.data());
    ::_exit(127);
}

int LEFT(CLOCK::time_point until) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - CLOCK::now());
    return ms.count() < 0 ? 0 : static_cast<int>(ms.count());
}

// The program copied into memory, where any user may run it: the build folder lies in a
// private home folder often enough, out of an unprivileged user's reach. -1 on failure.
int copy_program() {
    const int from = ::open(PROGRAM().c_str(), O_RDONLY | O_CLOEXEC);
    const int to = ::memfd_create("snapleaf", MFD_CLOEXEC);
    if (from < 0 || to < 0) return -1;
    char buf[65536];
    ssize_t got = 0;
    while ((got = ::read(from, buf, sizeof buf)) > 0)
        if (::write(to, buf, static_cast<std::size_t>(got)) != got) return -1;
    ::close(from);
    return got == 0 ? to : -1;
}

} // namespace

std::string PROGRAM() {
    return SNAPLEAF_EXE;
}

PTYRUN::PTYRUN(const std::string &dir, const std::vector<std::string> &args,
               const std::function<void()> &prepare) {
    winsize ws{25, 80, 0, 0};
    int slave = -1;
    if (::openpty(&MASTER, &slave, nullptr, nullptr, &ws) != 0)
        throw std::runtime_error("openpty failed");
    // The mode before the program runs, read before it can change it.
    ::tcgetattr(slave, &START);
    PID = ::fork();
    if (PID < 0) throw std::runtime_error("fork failed");
    if (PID == 0) {
        ::close(MASTER);
        if (::login_tty(slave) != 0) ::_exit(125);
        ::setenv("TERM", "xterm", 1); // before prepare, which may change it
        if (prepare) prepare();
        EXECPROGRAM(dir, args);
    }
    ::close(slave);
}

PTYRUN::~PTYRUN() {
    if (PID > 0) {
        ::kill(PID, SIGKILL);
        ::waitpid(PID, nullptr, 0);
    }
    if (MASTER >= 0) ::close(MASTER);
}

void PTYRUN::TYPE(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(MASTER, bytes.data(), bytes.size());
        if (put <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

void PTYRUN::PUMP(int timeout_ms) {
    pollfd p{MASTER, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0) return;
    char buf[4096];
    const ssize_t got = ::read(MASTER, buf, sizeof buf);
    if (got > 0)
        OUT.append(buf, static_cast<std::size_t>(got));
    else if (timeout_ms > 0)
        ::usleep(10000); // the other side has closed: do not spin
}

bool PTYRUN::WAITFOR(std::string_view text, int timeout_ms) {
    const auto until = CLOCK::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (const auto at = OUT.find(text, SEEN); at != std::string::npos) {
            SEEN = at + text.size();
            return true;
        }
        if (LEFT(until) == 0) return false;
        PUMP(std::min(LEFT(until), 50));
    }
}

int PTYRUN::FINISH(int timeout_ms) {
    const auto until = CLOCK::now() + std::chrono::milliseconds(timeout_ms);
    while (PID > 0) {
        int status = 0;
        if (::waitpid(PID, &status, WNOHANG) == PID) {
            STATUS = DECODE(status);
            PID = -1;
            break;
        }
        if (LEFT(until) == 0) return -1;
        PUMP(std::min(LEFT(until), 20));
    }
    for (int i = 0; i < 50; ++i) { // what is still in the terminal's buffer
        const std::size_t before = OUT.size();
        PUMP(0);
        if (OUT.size() == before) break;
    }
    return STATUS;
}

termios PTYRUN::MODE() const {
    termios t{};
    ::tcgetattr(MASTER, &t);
    return t;
}

void PTYRUN::SIGNAL(int sig) const {
    if (PID > 0) ::kill(PID, sig);
}

PLAINRUN RUNPLAIN(const std::string &dir, const std::vector<std::string> &args,
                  const std::string &input, bool closed) {
    std::signal(SIGPIPE, SIG_IGN); // the program may stop reading before the input ends
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid(); // no controlling terminal, as under cron
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        for (const int fd : {in[0], in[1], out[0], out[1]})
            ::close(fd);
        if (closed) ::close(0);
        ::setenv("TERM", "xterm", 1);
        EXECPROGRAM(dir, args);
    }
    ::close(in[0]);
    ::close(out[1]);
    std::string_view rest(input);
    while (!rest.empty()) {
        const ssize_t put = ::write(in[1], rest.data(), rest.size());
        if (put <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(put));
    }
    ::close(in[1]);
    PLAINRUN r{-1, {}};
    char buf[4096];
    const auto until = CLOCK::now() + std::chrono::seconds(20);
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, LEFT(until)) <= 0) break;
        const ssize_t got = ::read(out[0], buf, sizeof buf);
        if (got <= 0) break;
        r.OUT.append(buf, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    if (LEFT(until) == 0) ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    r.STATUS = DECODE(status);
    return r;
}

void BECOMENOBODY() {
    constexpr gid_t NOGROUP = 65534;
    constexpr uid_t NOBODY = 65534;
    own_copy = copy_program();
    if (own_copy < 0 || ::setgroups(0, nullptr) != 0 || ::setgid(NOGROUP) != 0 ||
        ::setuid(NOBODY) != 0)
        ::_exit(125);
}

} // namespace testing_support
