// Running the real program under a pseudo-terminal, typing as a person would.
#pragma once

#include "buildsettings.h"

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace testing_support {

/// The banner line that every run of the built program starts with.
inline const std::string BANNER = "snapleaf -- " + std::string(build::banner_notice) + "\r\n";

/// The built program's path.
std::string PROGRAM();

/// One run of the program in folder dir with the given arguments, its controlling terminal
/// a fresh pseudo-terminal of 80 by 25, TERM=xterm.
class PTYRUN {
  public:
    /// prepare runs in the child just before the program starts (limits, another user, TERM).
    PTYRUN(const std::string &dir, const std::vector<std::string> &args,
           const std::function<void()> &prepare = {});
    ~PTYRUN();
    PTYRUN(const PTYRUN &) = delete;
    PTYRUN &operator=(const PTYRUN &) = delete;

    /// Types the bytes at the terminal.
    void TYPE(std::string_view bytes);
    /// Waits until the screen output holds text (searched after the last match); false after
    /// timeout_ms without it.
    bool WAITFOR(std::string_view text, int timeout_ms = 10000);
    /// Waits for the end of the program and returns its exit status, or 128 plus the signal
    /// that ended it; -1 after timeout_ms (the program is then killed).
    int FINISH(int timeout_ms = 20000);
    /// Everything the program wrote to the terminal so far.
    const std::string &SHOWN() const { return OUT; }
    /// The terminal's mode as it is now.
    termios MODE() const;
    /// The terminal's mode before the program started.
    const termios &BEFORE() const { return START; }
    /// Sends a signal to the program.
    void SIGNAL(int sig) const;

  private:
    void PUMP(int timeout_ms);

    int MASTER = -1;      // our side of the pseudo-terminal
    pid_t PID = -1;       // the program, until reaped
    int STATUS = -1;      // exit status once reaped
    std::string OUT;      // terminal output so far
    std::size_t SEEN = 0; // where the next WAITFOR starts looking
    termios START{};      // mode before the program ran
};

/// The outcome of a run without any terminal.
struct PLAINRUN {
    int STATUS;      // exit status, or 128 plus the signal
    std::string OUT; // standard output and standard error together
};

/// Runs the program in dir with no controlling terminal (as from cron): standard input
/// holds input, or is closed when closed is true; output goes to a pipe.
PLAINRUN RUNPLAIN(const std::string &dir, const std::vector<std::string> &args,
                  const std::string &input = {}, bool closed = false);

/// Makes the calling process an unprivileged user, for whom permission bits count; the
/// program that the process then runs is a copy that this user can reach.
void BECOMENOBODY();

} // namespace testing_support
