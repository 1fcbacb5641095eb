// Running the real program under a pseudo-terminal, typing as a person would.
#pragma once

#include "buildsettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace testing_support {

/// The banner line that every run of the built program starts with.
inline const std::string banner = "snapleaf -- " + std::string(build::banner_notice) + "\r\n";

/// The built program's path.
std::string program_path();

/// Our side of a fresh pseudo-terminal of 80 by 25: what is typed at it, what it shows and
/// its mode. The runs below are made on it.
class PtySide {
  public:
    PtySide(const PtySide &) = delete;
    PtySide &operator=(const PtySide &) = delete;

    /// Types the bytes at the terminal.
    void type(std::string_view bytes);
    /// Waits until the screen output holds text (searched after the last match); a failure
    /// after timeout_ms without it, which tells what the screen ended with.
    ::testing::AssertionResult wait_for(std::string_view text, int timeout_ms = 10000);
    /// Everything the program wrote to the terminal so far.
    const std::string &shown() const { return out; }
    /// The terminal's mode as it is now.
    termios mode() const;
    /// The terminal's mode before the program started.
    const termios &mode_before() const { return start_mode; }

  protected:
    /// Opens the pseudo-terminal and reads its first mode; throws when it cannot.
    PtySide();
    ~PtySide();
    /// The other side, for the child to take as its controlling terminal (login_tty); the
    /// parent closes its copy once the child is started.
    int slave() const { return slave_fd; }
    void close_slave();
    /// Closes our side: the other side hangs up.
    void close_master();
    /// Reads what the terminal shows, waiting at most timeout_ms.
    void pump(int timeout_ms);
    /// Reads what is still in the terminal's buffer once the program has ended.
    void drain();

  private:
    int master = -1;      // our side of the pseudo-terminal, -1 once closed
    int slave_fd = -1;    // the other side until the child has it
    std::string out;      // terminal output so far
    std::size_t seen = 0; // where the next wait_for starts looking
    termios start_mode{}; // mode before the program ran
};

/// One run of the program in folder dir with the given arguments, its controlling terminal
/// a fresh pseudo-terminal, TERM=xterm.
class PtyRun : public PtySide {
  public:
    /// prepare runs in the child just before the program starts (limits, another user, TERM).
    PtyRun(const std::string &dir, const std::vector<std::string> &args,
           const std::function<void()> &prepare = {});
    ~PtyRun();
    PtyRun(const PtyRun &) = delete;
    PtyRun &operator=(const PtyRun &) = delete;

    /// Waits for the end of the program and returns its exit status, or 128 plus the signal
    /// that ended it; -1 after timeout_ms (the program is then killed).
    int finish(int timeout_ms = 20000);
    /// Sends a signal to the program.
    void send_signal(int sig) const;
    /// Closes our side of the terminal, as a closed window or a dropped line does: the
    /// program's terminal hangs up. Its output is no longer seen.
    void hang_up() { close_master(); }

  private:
    pid_t pid = -1;       // the program, until reaped
    int exit_status = -1; // exit status once reaped
};

/// One run of the program as a job of a shell: the pseudo-terminal's session leader plays the
/// shell, starts the program as its child in a process group of its own, in the foreground
/// or the background, takes the terminal back (in whatever mode it is) whenever the program
/// stops, and carries out "fg" and "bg" when told. The program's process group is not
/// orphaned, so a stop signal stops it, as under a real shell.
class JobRun : public PtySide {
  public:
    /// prepare runs in the program's process just before it starts (SIGHUP ignored, as nohup).
    JobRun(const std::string &dir, const std::vector<std::string> &args, bool background,
           const std::function<void()> &prepare = {});
    ~JobRun();
    JobRun(const JobRun &) = delete;
    JobRun &operator=(const JobRun &) = delete;

    /// Waits until the program stops; false after timeout_ms, or when it ends instead.
    bool wait_stopped(int timeout_ms = 10000);
    /// Gives the program the terminal and continues it, as "fg" does.
    bool foreground();
    /// Continues the program with the terminal left to the shell, as "bg" does.
    bool background();
    /// Puts the shell's own mode back on the terminal, as shells do while a job is stopped.
    bool shell_mode();
    /// Waits for the end of the program: its exit status, 128 plus a signal, or -1 after
    /// timeout_ms or when it stops instead (it is then killed).
    int finish(int timeout_ms = 20000);
    /// Sends a signal to the program's process group.
    void send_signal(int sig) const;

  private:
    int event(int timeout_ms);
    bool order(char what);

    pid_t shell = -1;   // the shell, until reaped
    pid_t program = -1; // the program, as the shell reports it
    int orders = -1;    // to the shell: 'f' for fg, 'b' for bg, 'm' for its mode
    int events = -1;    // from the shell: "s" stopped, "x" and the status ended, "f"/"b" done
    int status = -1;    // the program's exit status once it ended
};

/// The outcome of a run without any terminal.
struct PlainRun {
    int status;      // exit status, or 128 plus the signal
    std::string out; // standard output and standard error together
};

/// Runs the program in dir with no controlling terminal (as from cron): standard input
/// holds input, or is closed when closed is true; output goes to a pipe.
PlainRun run_plain(const std::string &dir, const std::vector<std::string> &args,
                   const std::string &input = {}, bool closed = false);

/// Runs the program as run_plain does with standard input closed, its output going to a pipe
/// that does not block (O_NONBLOCK set by the caller, as some shells and tools leave it) and
/// whose reader starts only after delay_ms.
PlainRun run_into_late_pipe(const std::string &dir, const std::vector<std::string> &args,
                            int delay_ms);

/// The outcome of a run whose standard output and standard error are caught apart from its
/// terminal.
struct Outcome {
    int status;        // exit status, or 128 plus the signal
    std::string out;   // standard output
    std::string err;   // standard error
    std::string shown; // what reached the terminal
};

/// What the file open as fd holds, from its start (a memfd that caught a stream); fd is
/// closed.
std::string read_back(int fd);

/// Runs the program in the current folder with args under a fresh pseudo-terminal, its
/// standard output and standard error caught apart; prepare runs in the child first. Waits
/// at most timeout_ms for its end.
Outcome run_caught(const std::vector<std::string> &args, const std::function<void()> &prepare = {},
                   int timeout_ms = 60000);

/// Makes the calling process the user uid with the one group gid, for whom permission bits
/// count; the program that the process then runs is a copy that this user can reach.
void become_user(uid_t uid, gid_t gid);

/// Makes the calling process the unprivileged user nobody, as become_user does.
void become_nobody();

/// What a folder's name holds for its reads to fail part-way under preload_faults.
inline constexpr const char *eio_marker = "eio-at-third-read";

/// What a folder's name holds for every read of a file in it to wait for ever under
/// preload_faults, as a read of a terminal that nobody types at does.
inline constexpr const char *waiting_marker = "reads-never-end";

/// In the child before the program starts: preloads a library into the program that makes
/// the third read of every folder whose name holds eio_marker fail with EIO, as a disk
/// that fails part-way through a folder does, and every read of a file in a folder whose
/// name holds waiting_marker wait until a signal comes.
void preload_faults();

} // namespace testing_support
