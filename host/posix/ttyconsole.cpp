#include "host/posix/ttyconsole.h"

#include "host/base/termsignals.h"
#include "host/posix/writeall.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#ifdef __linux__
#include <linux/kd.h>
#endif
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace host {

namespace {

// Kept outside the device so that signal handlers can reach them. The two modes are filled
// before mode_fd names the terminal, and a handler reads them only after it does.
volatile std::sig_atomic_t mode_fd = -1;    // terminal whose mode was read at the start, -1 none
struct termios saved_mode {};               // that terminal's mode as the program found it
struct termios our_mode {};                 // the mode the program reads keys in
volatile std::sig_atomic_t mode_wanted = 0; // a key reading is under way: our mode belongs on it
volatile std::sig_atomic_t mode_set = 0;    // our mode is on the terminal now
volatile std::sig_atomic_t speaker_fd = -1; // descriptor that accepts speaker tones, -1 none
volatile std::sig_atomic_t continues = 0;   // times the program was continued after a stop

// Sets the speaker of the console on fd to the interval timer's divisor, 0 for silence;
// false where fd has no speaker. Only a Linux console has one to reach: elsewhere the
// program is silent. Async-signal-safe.
bool set_speaker(int fd, int divisor) noexcept {
#ifdef __linux__
    return ::ioctl(fd, KIOCSOUND, divisor) == 0;
#else
    (void)fd;
    (void)divisor;
    return false;
#endif
}

bool dumb_term() {
    const char *term = std::getenv("TERM");
    return term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
}

// True when the program's process group is the terminal's foreground job, or the terminal
// is not the controlling one, where no job control applies. Async-signal-safe.
bool in_foreground(int fd) noexcept {
    const pid_t front = ::tcgetpgrp(fd);
    return front < 0 || front == ::getpgrp();
}

// Sets mode on the terminal fd only while the program is in the foreground, where the
// terminal is the program's to set: in the background it belongs to the job in front, and a
// change would raise SIGTTOU and stop the program. SIGTTOU is held meanwhile, in case the
// program is sent to the background between the test and the setting. Async-signal-safe.
bool set_in_foreground(int fd, const struct termios &mode) noexcept {
    sigset_t ttou;
    sigset_t before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    // TCSANOW: at once, and keys typed ahead stay to be read; TCSAFLUSH would throw away an
    // answer typed before the question.
    const bool set = in_foreground(fd) && ::tcsetattr(fd, TCSANOW, &mode) == 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return set;
}

// Gives the terminal its mode back where the program's is on it. Async-signal-safe.
void give_back_mode() noexcept {
    // What is typed ahead is the shell's. In the background the terminal is already the
    // foreground job's, in the mode that job wants.
    if (mode_fd >= 0 && mode_set != 0) {
        set_in_foreground(mode_fd, saved_mode);
        mode_set = 0;
    }
}

// Puts the program's mode on the terminal where a key reading wants it. Async-signal-safe.
void take_mode() noexcept {
    const int fd = mode_fd;
    if (fd < 0 || mode_wanted == 0) return;
    // Continued in the background, the shell has put its own mode in place.
    mode_set = set_in_foreground(fd, our_mode) ? 1 : 0;
}

// Holds off the signals whose handlers change the mode, while the program changes it itself.
class ModeSignalsHeld {
  public:
    ModeSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int sig : terminating_signals)
            sigaddset(&held, sig);
        for (const int sig : {SIGTSTP, SIGCONT})
            sigaddset(&held, sig);
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~ModeSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    ModeSignalsHeld(const ModeSignalsHeld &) = delete;
    ModeSignalsHeld &operator=(const ModeSignalsHeld &) = delete;

  private:
    sigset_t before_{};
};

// True when the hang-up signal is ignored, as nohup leaves it.
bool hangup_ignored() {
    struct sigaction now {};
    return ::sigaction(SIGHUP, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

class TtyConsole final : public ConsoleDevice {
  public:
    TtyConsole() {
        const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            in_fd_ = out_fd_ = own_fd_ = fd;
        }
        screen_ = ::isatty(out_fd_) == 1;
        terminal_ = screen_ && !dumb_term();
        // The mode is read here and set only while a key is read (begin_keys): a run that
        // asks nothing never touches the terminal, and one killed between its questions,
        // even by a signal nobody can catch, leaves the terminal as it was.
        if (::isatty(in_fd_) == 1 && ::tcgetattr(in_fd_, &saved_mode) == 0) {
            our_mode = saved_mode;
            // Key at a time without echo; Ctrl-C still interrupts. Enter arrives as 13 and
            // the program writes its own CR LF, so no translation either way.
            our_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
            our_mode.c_lflag |= ISIG;
            our_mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
            our_mode.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL);
            our_mode.c_cc[VMIN] = 1;
            our_mode.c_cc[VTIME] = 0;
            mode_fd = in_fd_;
        }
        hangup_ignored_ = hangup_ignored();
        // Until the program's mode is set, the terminal ends each line the shell's way: a
        // line feed that it shows as a carriage return and a line feed.
        struct termios out_mode {};
        lf_ends_line_ = screen_ && ::tcgetattr(out_fd_, &out_mode) == 0 &&
                        (out_mode.c_oflag & OPOST) != 0 && (out_mode.c_oflag & ONLCR) != 0;
        struct stat in {};
        struct stat out {};
        ours_ = mode_fd >= 0 && ::fstat(in_fd_, &in) == 0 && ::fstat(out_fd_, &out) == 0 &&
                in.st_rdev == out.st_rdev;
        if (set_speaker(out_fd_, 0)) speaker_fd = out_fd_;
    }
    TtyConsole(const TtyConsole &) = delete;
    TtyConsole &operator=(const TtyConsole &) = delete;
    ~TtyConsole() override {
        mode_wanted = 0;
        restore_terminal();
        mode_fd = -1;
        speaker_fd = -1;
        if (own_fd_ >= 0) ::close(own_fd_);
    }

    int read_byte(int timeout_ms) override {
        for (;;) {
            if (ended_) return end_of_input;
            if (seen_continues_ != continues) {
                seen_continues_ = continues;
                if (mode_set != 0) return resumed;
            }
            if (mode_fd >= 0 && !in_foreground(in_fd_)) {
                // Under nohup a job in the background is meant to outlive its terminal: no
                // one will bring it to the front to answer, so its input has ended.
                if (hangup_ignored_) return end_of_input;
                // A job in the background that needs a key waits as any does: the read stops
                // it (SIGTTIN) until it is brought to the foreground, where the continue sets
                // the mode and interrupts the read. Where it cannot be stopped the read
                // fails, as at the end of input.
                if (const int b = read_one(); b != no_byte) return b;
                continue;
            }
            // A stop that could not be carried out (an orphaned process group) gave the
            // terminal back: take it again.
            if (mode_wanted != 0 && mode_set == 0) {
                const ModeSignalsHeld held;
                take_mode();
            }
            pollfd p{in_fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, timeout_ms);
            if (ready < 0 && errno == EINTR) continue; // a stop and continue: look again
            if (ready == 0) return no_byte;
            if (const int b = read_one(); b != no_byte) return b;
        }
    }

    void begin_keys() override {
        const ModeSignalsHeld held;
        seen_continues_ = continues;
        mode_wanted = 1;
        take_mode();
    }

    void end_keys() override {
        const ModeSignalsHeld held;
        mode_wanted = 0;
        give_back_mode();
    }

    int columns() const override {
        winsize size{};
        if (::ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
        return 80;
    }

    int write_bytes(std::string_view bytes) override {
        if (gone_) return 0;
        const int err = (lf_ends_line_ && !(ours_ && mode_set != 0)) ? write_lines(bytes)
                                                                     : write_all(out_fd_, bytes);
        // A terminal that has hung up (its window closed, the line dropped) gives EIO: with
        // the hang-up ignored (nohup) the run goes on, and what it would show is dropped.
        if (err == EIO && screen_) {
            gone_ = true;
            return 0;
        }
        return err;
    }

    std::string_view name() const override { return own_fd_ >= 0 ? "/dev/tty" : "standard output"; }

    bool is_terminal() const override { return terminal_; }

    bool visible_at_once() const override { return screen_; }

    void tone(int hz) override {
        if (speaker_fd < 0) return;
        // The PC speaker sounds at the rate of the PC's interval timer, which counts a clock
        // of 1193180 Hz down by a 16-bit divisor: the pitch is the clock over the divisor,
        // and below 19 Hz the divisor would not fit. The speaker takes the divisor, 0 for off.
        constexpr int timer_hz = 1193180;
        const int divisor = hz == 0 ? 0 : (hz < 19 ? 0xFFFF : timer_hz / hz);
        set_speaker(speaker_fd, divisor);
    }

    void pause(int ms) override {
        timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
        while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
        }
    }

  private:
    // Writes bytes with every CR LF as the LF alone, which the terminal shows as both.
    int write_lines(std::string_view bytes) {
        std::string lines;
        lines.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
                lines.push_back(bytes[i]);
        return write_all(out_fd_, lines);
    }

    // One byte read from input that has some; no_byte when the read is to be tried again.
    int read_one() {
        unsigned char b = 0;
        const ssize_t got = ::read(in_fd_, &b, 1);
        if (got == 1) return b;
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return no_byte;
        ended_ = true; // end of file, hang-up or a closed descriptor: no more keys
        return end_of_input;
    }

    int in_fd_ = 0;               // where keys come from
    int out_fd_ = 1;              // where the screen text goes
    int own_fd_ = -1;             // the opened /dev/tty, -1 when the standard streams serve
    bool screen_ = false;         // output goes to a terminal, where a person reads it at once
    bool terminal_ = false;       // output understands cursor sequences
    bool ended_ = false;          // input has ended for good
    bool gone_ = false;           // the terminal has hung up: output is dropped
    bool lf_ends_line_ = false;   // in the mode found, the terminal makes a line feed a line end
    bool ours_ = false;           // the output is the terminal whose mode the program sets
    bool hangup_ignored_ = false; // the hang-up signal is ignored (nohup)
    std::sig_atomic_t seen_continues_ = 0; // continues when the key reading last looked
};

} // namespace

std::unique_ptr<ConsoleDevice> open_terminal() {
    return std::make_unique<TtyConsole>();
}

void restore_terminal() noexcept {
    const int saved_errno = errno;
    if (speaker_fd >= 0) set_speaker(speaker_fd, 0);
    give_back_mode();
    errno = saved_errno;
}

void reapply_terminal() noexcept {
    const int saved_errno = errno;
    continues = continues + 1;
    take_mode();
    errno = saved_errno;
}

} // namespace host
