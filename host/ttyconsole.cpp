#include "host/ttyconsole.h"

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
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace host {

namespace {

// Kept outside the device so that signal handlers can reach them. The two modes are filled
// before mode_fd names the terminal, and a handler reads them only after it does.
volatile std::sig_atomic_t mode_fd = -1;    // descriptor whose terminal mode was changed, -1 none
struct termios saved_mode {};               // that terminal's mode as the program found it
struct termios our_mode {};                 // the mode the program runs it in
volatile std::sig_atomic_t speaker_fd = -1; // descriptor that accepts speaker tones, -1 none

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

class TtyConsole final : public ConsoleDevice {
  public:
    TtyConsole() {
        const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            in_fd_ = out_fd_ = own_fd_ = fd;
        }
        screen_ = ::isatty(out_fd_) == 1;
        terminal_ = screen_ && !dumb_term();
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
            // TCSANOW: at once, and keys typed ahead stay to be read; TCSAFLUSH would throw
            // away an answer typed before the question.
            if (::tcsetattr(in_fd_, TCSANOW, &our_mode) == 0) mode_fd = in_fd_;
        }
        if (set_speaker(out_fd_, 0)) speaker_fd = out_fd_;
    }
    TtyConsole(const TtyConsole &) = delete;
    TtyConsole &operator=(const TtyConsole &) = delete;
    ~TtyConsole() override {
        restore_terminal();
        mode_fd = -1;
        speaker_fd = -1;
        if (own_fd_ >= 0) ::close(own_fd_);
    }

    int read_byte(int timeout_ms) override {
        if (ended_) return end_of_input;
        for (;;) {
            pollfd p{in_fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, timeout_ms);
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) return no_byte;
            unsigned char b = 0;
            const ssize_t got = ::read(in_fd_, &b, 1);
            if (got == 1) return b;
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            ended_ = true; // end of file, hang-up or a closed descriptor: no more keys
            return end_of_input;
        }
    }

    int write_bytes(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t put = ::write(out_fd_, bytes.data(), bytes.size());
            if (put > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(put));
            } else if (put < 0 && errno == EINTR) {
                continue;
            } else if (put < 0 && errno == EAGAIN) {
                pollfd p{out_fd_, POLLOUT, 0};
                ::poll(&p, 1, -1);
            } else {
                return 101;
            }
        }
        return 0;
    }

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
    int in_fd_ = 0;         // where keys come from
    int out_fd_ = 1;        // where the screen text goes
    int own_fd_ = -1;       // the opened /dev/tty, -1 when the standard streams serve
    bool screen_ = false;   // output goes to a terminal, where a person reads it at once
    bool terminal_ = false; // output understands cursor sequences
    bool ended_ = false;    // input has ended for good
};

} // namespace

std::unique_ptr<ConsoleDevice> open_terminal() {
    return std::make_unique<TtyConsole>();
}

void restore_terminal() noexcept {
    const int saved_errno = errno;
    if (speaker_fd >= 0) set_speaker(speaker_fd, 0);
    if (mode_fd >= 0)
        ::tcsetattr(mode_fd, TCSANOW, &saved_mode); // what is typed ahead is the shell's
    errno = saved_errno;
}

void reapply_terminal() noexcept {
    const int fd = mode_fd;
    if (fd < 0) return;
    const int saved_errno = errno;
    // Continued in the background, the terminal belongs to the foreground job, and setting
    // it would raise SIGTTOU and stop the program again: it is set at the next continue in
    // the foreground instead. SIGTTOU stays blocked meanwhile, in case the program is sent
    // to the background between the test and the setting.
    sigset_t ttou;
    sigset_t before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    if (::tcgetpgrp(fd) == ::getpgrp()) ::tcsetattr(fd, TCSANOW, &our_mode);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = saved_errno;
}

} // namespace host
