/*
 * Runs the program under test as a child process and gathers what it prints and how it ends.
 * PtyRun and JobRun put it on a pseudo-terminal whose master side stays here: waiting and
 * finishing go through pump, which moves terminal output into one growing text. JobRun adds a
 * process that plays the shell between the two, driven by one-letter messages over two pipes. The
 * plain runs use pipes and no terminal. Children set themselves up between fork and exec and leave
 * by _exit, so no test code runs on in them.
 */
#include "tests/ptydriver.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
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

using Clock = std::chrono::steady_clock;

// Set by become_user in the child, so the parent's value stays -1.
int own_copy = -1; // in a child that gave up root: its copy of the program, else -1

// Gives one number for both ways to end, as shells do: exit 2 gives 2, death by SIGKILL (9) gives
// 128 + 9 = 137. -1 means neither.
int decode_status(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Replaces the calling process, so it belongs in a forked child. Status 126 tells that the folder
// could not be entered, 127 that the program could not be started; 125 is used elsewhere here for
// a setup step that failed.
[[noreturn]] void exec_program(const std::string &dir, const std::vector<std::string> &args) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<char *> argv;
    std::string prog = program_path();
    argv.push_back(prog.data());
    // exec wants writable char pointers; prog and copies own the bytes and must outlive argv,
    // which only points into them.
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

// Never negative, since poll takes a negative timeout as no limit. Part of a millisecond counts as
// 0, so a wait may end just short of its deadline.
int ms_left(Clock::time_point until) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    return ms.count() < 0 ? 0 : static_cast<int>(ms.count());
}

// The program copied into memory, where any user may run it: the build folder lies in a
// private home folder often enough, out of an unprivileged user's reach. -1 on failure.
int copy_program() {
    const int from = ::open(program_path().c_str(), O_RDONLY | O_CLOEXEC);
    const int to = ::memfd_create("snapleaf", MFD_CLOEXEC);
    if (from < 0 || to < 0) return -1;
    char buf[65536];
    ssize_t got = 0;
    while ((got = ::read(from, buf, sizeof buf)) > 0)
        if (::write(to, buf, static_cast<std::size_t>(got)) != got) return -1;
    ::close(from);
    // read gives 0 at the end of the file and -1 on an error, so a copy cut short by an error is
    // not handed out.
    return got == 0 ? to : -1;
}

} // namespace

std::string program_path() {
    return SNAPLEAF_EXE;
}

PtySide::PtySide() {
    // 25 rows of 80 columns, no pixel sizes; the program gets this when it asks for the window
    // size.
    winsize ws{25, 80, 0, 0};
    if (::openpty(&master, &slave_fd, nullptr, nullptr, &ws) != 0)
        throw std::runtime_error("openpty failed");
    // The mode before the program runs, read before it can change it.
    ::tcgetattr(slave_fd, &start_mode);
}

PtySide::~PtySide() {
    close_slave();
    close_master();
}

// Setting the descriptor to -1 lets the destructor call this again without closing a number that
// has since been reused.
void PtySide::close_slave() {
    if (slave_fd >= 0) ::close(slave_fd);
    slave_fd = -1;
}

void PtySide::close_master() {
    if (master >= 0) ::close(master);
    master = -1;
}

// Writes to the master arrive as keystrokes. A write may take only part of the bytes, so the rest
// is tried again; on an error what is left is dropped without a report.
void PtySide::type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(master, bytes.data(), bytes.size());
        if (put <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

// Waits up to timeout_ms for output and appends one read of it, 4096 bytes at most. The waiting
// loops call it in short slices so that the program does not block on a full terminal buffer.
void PtySide::pump(int timeout_ms) {
    // Sleeping for the timeout keeps callers that loop until a deadline from spinning.
    if (master < 0) { // hung up: nothing more to read
        ::usleep(static_cast<useconds_t>(timeout_ms) * 1000);
        return;
    }
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0) return;
    char buf[4096];
    const ssize_t got = ::read(master, buf, sizeof buf);
    if (got > 0)
        out.append(buf, static_cast<std::size_t>(got));
    else if (timeout_ms > 0)
        ::usleep(10000); // the other side has closed: do not spin
}

// Takes what is already waiting and stops at the first round that adds nothing. The limit of 50
// rounds, 50 * 4096 = 204800 bytes, ends it even if output keeps coming.
void PtySide::drain() {
    for (int i = 0; i < 50; ++i) {
        const std::size_t before = out.size();
        pump(0);
        if (out.size() == before) break;
    }
}

::testing::AssertionResult PtySide::wait_for(std::string_view text, int timeout_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // The search starts after the last match, so waiting twice for the same prompt needs it to
        // appear twice. A failed wait leaves seen where it was.
        if (const auto at = out.find(text, seen); at != std::string::npos) {
            seen = at + text.size();
            return ::testing::AssertionSuccess();
        }
        if (ms_left(until) == 0) {
            // What the screen held at the end, its control bytes made visible, says why.
            constexpr std::size_t tail = 300;
            std::string held = out.substr(out.size() > tail ? out.size() - tail : 0);
            std::string shown;
            for (const char c : held) {
                if (c == '\r') {
                    shown += "\\r";
                } else if (c == '\n') {
                    shown += "\\n";
                } else if (static_cast<unsigned char>(c) < 32) {
                    // Caret notation: ESC is 27, and 27 + 64 = 91 is '[', so it shows as ^[.
                    shown += '^';
                    shown += static_cast<char>(c + 64);
                } else {
                    shown += c;
                }
            }
            return ::testing::AssertionFailure()
                   << "the screen did not show \"" << std::string(text) << "\" within "
                   << timeout_ms << " ms; it ends with: \"" << shown << "\"";
        }
        // Slices of 50 ms at most, so that the text is looked for again soon after output comes.
        pump(std::min(ms_left(until), 50));
    }
}

// Asks through the master, which on Linux gives the settings of the terminal the program sees,
// even after the slave is closed here.
termios PtySide::mode() const {
    termios t{};
    ::tcgetattr(master, &t);
    return t;
}

PtyRun::PtyRun(const std::string &dir, const std::vector<std::string> &args,
               const std::function<void()> &prepare) {
    pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close_master();
        // Starts a session with the slave as controlling terminal and as standard input, output
        // and error. prepare runs after it, so its redirections hold.
        if (::login_tty(slave()) != 0) ::_exit(125);
        ::setenv("TERM", "xterm", 1); // before prepare, which may change it
        if (prepare) prepare();
        exec_program(dir, args);
    }
    // With the slave still open here, the master would not report a hang-up when the program ends.
    close_slave();
}

PtyRun::~PtyRun() {
    // pid is positive only while the program has not been reaped; killing and reaping it here
    // leaves no process behind a failed test.
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

// Returns the decoded status, or -1 when the time runs out; the program then runs on and finish
// may be called again.
int PtyRun::finish(int timeout_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (pid > 0) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exit_status = decode_status(status);
            // Once reaped, the number may go to another process, so neither the destructor nor
            // send_signal may use it.
            pid = -1;
            break;
        }
        if (ms_left(until) == 0) return -1;
        pump(std::min(ms_left(until), 20));
    }
    // The last output can still lie in the terminal after the program has been reaped.
    drain();
    return exit_status;
}

void PtyRun::send_signal(int sig) const {
    if (pid > 0) ::kill(pid, sig);
}

namespace {

// The shell's side of a JobRun, in the session leader of the pseudo-terminal: starts the
// program and then carries out orders and reports what becomes of the program.
[[noreturn]] void play_shell(const std::string &dir, const std::vector<std::string> &args,
                             bool background, const std::function<void()> &prepare, int orders,
                             int events) {
    // Without SIGTTOU ignored, the shell would be stopped itself when it calls tcsetpgrp from the
    // background to take the terminal back.
    for (const int sig : {SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT}) // as interactive shells do
        std::signal(sig, SIG_IGN);
    // The mode before the program changes it; order 'm' puts it back.
    termios shell_mode{};
    ::tcgetattr(0, &shell_mode);
    // Holds the child until it has its own process group and, for a foreground job, the terminal;
    // else it could touch the terminal too early and be stopped.
    int go[2];
    if (::pipe(go) != 0) ::_exit(125);
    const pid_t child = ::fork();
    if (child == 0) {
        for (const int fd : {go[1], orders, events})
            ::close(fd);
        ::setpgid(0, 0);
        char c = 0;
        if (::read(go[0], &c, 1) != 1) ::_exit(125); // until the shell has placed the job
        ::close(go[0]);
        // Ignored signals stay ignored across exec, so the defaults must be back before the
        // program starts.
        for (const int sig : {SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT})
            std::signal(sig, SIG_DFL);
        if (prepare) prepare();
        exec_program(dir, args);
    }
    ::setpgid(child, child);
    if (!background) ::tcsetpgrp(0, child);
    // The first message on events is the raw process id, which the JobRun constructor reads; every
    // later one starts with a letter.
    if (::write(go[1], "g", 1) != 1 || ::write(events, &child, sizeof child) != sizeof child)
        ::_exit(125);
    ::close(go[0]);
    ::close(go[1]);
    for (;;) {
        pollfd p{orders, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
            char order = 0;
            // The end of the orders pipe means the JobRun is gone, and the shell ends too.
            if (::read(orders, &order, 1) != 1) ::_exit(0);
            if (order == 'm') ::tcsetattr(0, TCSANOW, &shell_mode);
            // The terminal is handed over before SIGCONT, so the program wakes up already in the
            // foreground.
            if (order == 'f') ::tcsetpgrp(0, child);
            if (order == 'f' || order == 'b') ::kill(-child, SIGCONT);
            // Echoes the order once it is carried out; JobRun::order waits for this letter.
            if (::write(events, &order, 1) != 1) ::_exit(0);
        }
        int st = 0;
        // WUNTRACED makes waitpid report a stopped child as well as an ended one; WNOHANG keeps
        // the loop free to take orders.
        if (::waitpid(child, &st, WNOHANG | WUNTRACED) != child) continue;
        if (WIFSTOPPED(st)) {
            ::tcsetpgrp(0, ::getpgrp()); // the terminal back to the shell, in the mode it is in
            if (::write(events, "s", 1) != 1) ::_exit(0);
            continue;
        }
        // 'x' followed by the decoded status as the bytes of an int, sent in one write.
        char ended[1 + sizeof(int)] = {'x'};
        const int code = decode_status(st);
        std::memcpy(ended + 1, &code, sizeof code);
        if (::write(events, ended, sizeof ended) != sizeof ended) ::_exit(0);
        ::_exit(0);
    }
}

} // namespace

JobRun::JobRun(const std::string &dir, const std::vector<std::string> &args, bool background,
               const std::function<void()> &prepare) {
    int to_shell[2];
    int from_shell[2];
    if (::pipe(to_shell) != 0 || ::pipe(from_shell) != 0) throw std::runtime_error("pipe failed");
    shell = ::fork();
    if (shell < 0) throw std::runtime_error("fork failed");
    if (shell == 0) {
        close_master();
        for (const int fd : {to_shell[1], from_shell[0]})
            ::close(fd);
        if (::login_tty(slave()) != 0) ::_exit(125);
        ::setenv("TERM", "xterm", 1);
        play_shell(dir, args, background, prepare, to_shell[0], from_shell[1]);
    }
    close_slave();
    for (const int fd : {to_shell[0], from_shell[1]})
        ::close(fd);
    orders = to_shell[1];
    events = from_shell[0];
    // Waits up to 10 seconds for the process id, so a constructed JobRun has a program to signal.
    pollfd p{events, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0 || ::read(events, &program, sizeof program) != sizeof program)
        throw std::runtime_error("the shell did not start the program");
}

JobRun::~JobRun() {
    // The minus sign addresses the program's whole process group. The program is the shell's
    // child, so only the shell can be reaped here.
    if (shell > 0) {
        ::kill(-program, SIGKILL);
        ::kill(shell, SIGKILL);
        ::waitpid(shell, nullptr, 0);
    }
    for (const int fd : {orders, events})
        if (fd >= 0) ::close(fd);
}

// The next report of the shell, the terminal's output read meanwhile; -1 after timeout_ms.
int JobRun::event(int timeout_ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        pollfd p{events, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) {
            char e = 0;
            if (::read(events, &e, 1) != 1) return -1;
            // Only 'x' carries more than its letter; the status is kept for finish to return.
            if (e == 'x' && ::read(events, &status, sizeof status) != sizeof status) return -1;
            return e;
        }
        if (ms_left(until) == 0) return -1;
        pump(std::min(ms_left(until), 10));
    }
}

// True when the next report is the echo of what. Should a stop or an end be reported first, that
// report is used up and the answer is false, so take a stop with wait_stopped before giving the
// next order.
bool JobRun::order(char what) {
    if (::write(orders, &what, 1) != 1) return false;
    return event(10000) == what;
}

bool JobRun::wait_stopped(int timeout_ms) {
    return event(timeout_ms) == 's';
}

bool JobRun::foreground() {
    return order('f');
}

bool JobRun::background() {
    return order('b');
}

bool JobRun::shell_mode() {
    return order('m');
}

// Any report but the end gives -1, a stop too.
int JobRun::finish(int timeout_ms) {
    if (event(timeout_ms) != 'x') return -1;
    ::waitpid(shell, nullptr, 0);
    // Tells the destructor that there is nothing left to kill.
    shell = -1;
    drain();
    return status;
}

// Reaches the program's whole group, as a key such as Ctrl-C would; PtyRun signals the one
// process.
void JobRun::send_signal(int sig) const {
    if (program > 0) ::kill(-program, sig);
}

namespace {

// Starts the program in dir with no controlling terminal, standard input from in (closed
// when in is -1), standard output and standard error to out.
pid_t start_plain(const std::string &dir, const std::vector<std::string> &args, int in, int out,
                  std::initializer_list<int> to_close) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid(); // no controlling terminal, as under cron
        if (in >= 0) ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // The child must drop its copy of the input's write end, or it would never see its own
        // input end.
        for (const int fd : to_close)
            ::close(fd);
        if (in < 0) ::close(0);
        ::setenv("TERM", "xterm", 1);
        exec_program(dir, args);
    }
    return pid;
}

// Reads the program's output from out until it ends, for 20 seconds at most, then reaps it.
PlainRun collect(pid_t pid, int out) {
    PlainRun r{-1, {}};
    char buf[4096];
    const auto until = Clock::now() + std::chrono::seconds(20);
    for (;;) {
        pollfd p{out, POLLIN, 0};
        // Stops on the deadline; the read below stops on the end of output or an error.
        if (::poll(&p, 1, ms_left(until)) <= 0) break;
        const ssize_t got = ::read(out, buf, sizeof buf);
        if (got <= 0) break;
        r.out.append(buf, static_cast<std::size_t>(got));
    }
    ::close(out);
    int status = 0;
    // Only a program that used up the time is killed, and its status is then 137.
    if (ms_left(until) == 0) ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    r.status = decode_status(status);
    return r;
}

} // namespace

// Feeds input through a pipe and then closes it, so the program reads to an end of file. With
// closed set, the program starts with no standard input at all.
PlainRun run_plain(const std::string &dir, const std::vector<std::string> &args,
                   const std::string &input, bool closed) {
    std::signal(SIGPIPE, SIG_IGN); // the program may stop reading before the input ends
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid =
        start_plain(dir, args, closed ? -1 : in[0], out[1], {in[0], in[1], out[0], out[1]});
    ::close(in[0]);
    ::close(out[1]);
    std::string_view rest(input);
    while (!rest.empty()) {
        const ssize_t put = ::write(in[1], rest.data(), rest.size());
        // With SIGPIPE ignored, writing to a pipe nobody reads comes back as an error, which just
        // ends the feeding.
        if (put <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(put));
    }
    ::close(in[1]);
    return collect(pid, out[0]);
}

// The pipe is non-blocking and goes unread for delay_ms, so a program that fills it meanwhile has
// its write fail with EAGAIN. The flag belongs to the open pipe end, so it holds for the copies
// made by dup2 as well.
PlainRun run_into_late_pipe(const std::string &dir, const std::vector<std::string> &args,
                            int delay_ms) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    ::fcntl(out[1], F_SETFL, ::fcntl(out[1], F_GETFL) | O_NONBLOCK);
    const pid_t pid = start_plain(dir, args, -1, out[1], {out[0], out[1]});
    ::close(out[1]);
    ::usleep(static_cast<useconds_t>(delay_ms) * 1000);
    return collect(pid, out[0]);
}

// Rewinds first because the program wrote through the same open file and moved its shared offset.
// It closes fd, so each descriptor can be read back once.
std::string read_back(int fd) {
    std::string s;
    char buf[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = ::read(fd, buf, sizeof buf)) > 0;)
        s.append(buf, static_cast<std::size_t>(got));
    ::close(fd);
    return s;
}

// Splits the three places a program can write to: standard output and standard error go to files
// in memory, and shown keeps what it writes to the terminal itself. Standard input stays the
// terminal.
Outcome run_caught(const std::vector<std::string> &args, const std::function<void()> &prepare,
                   int timeout_ms) {
    const int out = ::memfd_create("stdout", 0);
    const int err = ::memfd_create("stderr", 0);
    PtyRun pty(".", args, [&] {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        // Runs after the redirections, so it can replace them.
        if (prepare) prepare();
    });
    const int status = pty.finish(timeout_ms);
    return {status, read_back(out), read_back(err), pty.shown()};
}

// For the prepare step of a run: it changes the calling process and ends it with 125 on failure.
// The program is copied while it can still be read, and the groups are changed before the user,
// since giving up root takes away the right to change them.
void become_user(uid_t uid, gid_t gid) {
    own_copy = copy_program();
    if (own_copy < 0 || ::setgroups(1, &gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        ::_exit(125);
}

// Also for a prepare step, as it changes the caller's environment. Options already set are kept:
// "a=1" becomes "a=1:verify_asan_link_order=0".
void preload_faults() {
    ::setenv("LD_PRELOAD", SNAPLEAF_EIO_SHIM, 1);
    // A sanitized program wants its runtime first of all libraries; the shim needs none.
    const char *asan = ::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS",
             (std::string(asan == nullptr ? "" : asan) + ":verify_asan_link_order=0").c_str(), 1);
}

// Needs to start as root; otherwise setgroups fails and the child ends with 125.
void become_nobody() {
    constexpr gid_t no_group = 65534;
    constexpr uid_t nobody = 65534;
    become_user(nobody, no_group);
}

} // namespace testing_support
