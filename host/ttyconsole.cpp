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
// before MODEFD names the terminal, and a handler reads them only after it does.
volatile std::sig_atomic_t MODEFD = -1;    // descriptor whose terminal mode was changed, -1 none
struct termios SAVED {};                   // that terminal's mode as the program found it
struct termios OURS {};                    // the mode the program runs it in
volatile std::sig_atomic_t SPEAKERFD = -1; // descriptor that accepts speaker tones, -1 none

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

bool DUMBTERM() {
    const char *term = std::getenv("TERM");
    return term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
}

class TTYCONSOLE final : public CONSOLEDEV {
  public:
    TTYCONSOLE() {
        const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            INFD = OUTFD = OWNFD = fd;
        }
        screen = ::isatty(OUTFD) == 1;
        TERMINAL = screen && !DUMBTERM();
        if (::isatty(INFD) == 1 && ::tcgetattr(INFD, &SAVED) == 0) {
            OURS = SAVED;
            // Key at a time without echo; Ctrl-C still interrupts. Enter arrives as 13 and
            // the program writes its own CR LF, so no translation either way.
            OURS.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
            OURS.c_lflag |= ISIG;
            OURS.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
            OURS.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL);
            OURS.c_cc[VMIN] = 1;
            OURS.c_cc[VTIME] = 0;
            // TCSANOW: at once, and keys typed ahead stay to be read; TCSAFLUSH would throw
            // away an answer typed before the question.
            if (::tcsetattr(INFD, TCSANOW, &OURS) == 0) MODEFD = INFD;
        }
        if (set_speaker(OUTFD, 0)) SPEAKERFD = OUTFD;
    }
    TTYCONSOLE(const TTYCONSOLE &) = delete;
    TTYCONSOLE &operator=(const TTYCONSOLE &) = delete;
    ~TTYCONSOLE() override {
        TERMRESTORE();
        MODEFD = -1;
        SPEAKERFD = -1;
        if (OWNFD >= 0) ::close(OWNFD);
    }

    int READBYTE(int timeout_ms) override {
        if (ENDED) return ENDOFINPUT;
        for (;;) {
            pollfd p{INFD, POLLIN, 0};
            const int ready = ::poll(&p, 1, timeout_ms);
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) return NOBYTE;
            unsigned char b = 0;
            const ssize_t got = ::read(INFD, &b, 1);
            if (got == 1) return b;
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            ENDED = true; // end of file, hang-up or a closed descriptor: no more keys
            return ENDOFINPUT;
        }
    }

    int WRITEBYTES(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t put = ::write(OUTFD, bytes.data(), bytes.size());
            if (put > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(put));
            } else if (put < 0 && errno == EINTR) {
                continue;
            } else if (put < 0 && errno == EAGAIN) {
                pollfd p{OUTFD, POLLOUT, 0};
                ::poll(&p, 1, -1);
            } else {
                return 101;
            }
        }
        return 0;
    }

    bool ISTERMINAL() const override { return TERMINAL; }

    bool visible_at_once() const override { return screen; }

    void TONE(int hz) override {
        if (SPEAKERFD < 0) return;
        // The PC speaker sounds at the rate of the PC's interval timer, which counts a clock
        // of 1193180 Hz down by a 16-bit divisor: the pitch is the clock over the divisor,
        // and below 19 Hz the divisor would not fit. The speaker takes the divisor, 0 for off.
        constexpr int timer_hz = 1193180;
        const int divisor = hz == 0 ? 0 : (hz < 19 ? 0xFFFF : timer_hz / hz);
        set_speaker(SPEAKERFD, divisor);
    }

    void PAUSE(int ms) override {
        timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
        while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
        }
    }

  private:
    int INFD = 0;          // where keys come from
    int OUTFD = 1;         // where the screen text goes
    int OWNFD = -1;        // the opened /dev/tty, -1 when the standard streams serve
    bool screen = false;   // output goes to a terminal, where a person reads it at once
    bool TERMINAL = false; // output understands cursor sequences
    bool ENDED = false;    // input has ended for good
};

} // namespace

std::unique_ptr<CONSOLEDEV> OPENTERMINAL() {
    return std::make_unique<TTYCONSOLE>();
}

void TERMRESTORE() noexcept {
    const int saved_errno = errno;
    if (SPEAKERFD >= 0) set_speaker(SPEAKERFD, 0);
    if (MODEFD >= 0) ::tcsetattr(MODEFD, TCSANOW, &SAVED); // what is typed ahead is the shell's
    errno = saved_errno;
}

void TERMREAPPLY() noexcept {
    const int fd = MODEFD;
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
    if (::tcgetpgrp(fd) == ::getpgrp()) ::tcsetattr(fd, TCSANOW, &OURS);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = saved_errno;
}

} // namespace host
