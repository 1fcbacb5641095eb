// Test doubles of the host's console and directory search, and a scratch folder.
#pragma once

#include "host/base/consoledev.h"
#include "host/services/dirsearch.h"

#include <deque>
#include <string>
#include <vector>

namespace testing_support {

/// A console that types the given bytes (any byte, NUL included) and records what the
/// program shows and plays, and what it showed during each key reading.
class FakeConsole final : public host::ConsoleDevice {
  public:
    explicit FakeConsole(std::string keys = {}, bool on_terminal = true);
    ~FakeConsole() override;
    /// Types the bytes after a pause in the typing: a read that waits for a while gets
    /// nothing first.
    void after_a_pause(std::string_view bytes);
    /// Types the bytes after the program was stopped and continued: the read waiting then
    /// learns of it (host::resumed) before it gets them.
    void after_a_stop(std::string_view bytes);
    int read_byte(int timeout_ms) override;
    void begin_keys() override;
    void end_keys() override;
    int columns() const override { return width; }
    int write_bytes(std::string_view bytes) override;
    std::string_view name() const override { return "the test console"; }
    bool is_terminal() const override { return terminal; }
    bool visible_at_once() const override { return screen; }
    void tone(int hz) override { events.push_back("tone " + std::to_string(hz)); }
    void pause(int ms) override { events.push_back("pause " + std::to_string(ms)); }

    std::string typed;               // bytes still to be typed
    std::string shown;               // everything written
    std::vector<std::string> events; // tones and pauses in order
    bool terminal;                   // whether cursor sequences are allowed
    int write_error = 0;             // errno every write fails with, 0 none
    bool screen = true;              // false: output goes to a file, so the console gathers it
    int writes = 0;                  // device writes made
    int width = 80;                  // the screen's columns
    std::vector<std::string> reads;  // for each key reading that ended, what it showed
    bool reading = false;            // a key reading is under way

  private:
    std::size_t taken = 0;          // bytes typed so far
    std::deque<std::size_t> pauses; // how many bytes are typed before each pause, in order
    std::deque<std::size_t> stops;  // how many bytes are typed before each stop, in order
    std::size_t reading_from = 0;   // where in shown the key reading under way began
};

/// One scripted answer of a directory search: a code, and an entry when the code is 0.
struct FakeHit {
    int code;
    std::string name;
    std::uint8_t attr = host::ARCHIVE;
};

/// A directory search that answers FINDFIRST and FINDNEXT calls from a script; once the
/// script is used up every call answers 18. Records the patterns it was asked for, and the
/// listing last announced.
class FakeDir final : public host::DirSource {
  public:
    explicit FakeDir(std::deque<FakeHit> hits);
    ~FakeDir() override;
    int first(std::string_view pattern, std::uint16_t attr, host::SEARCHREC &r) override;
    int next(host::SEARCHREC &r) override;
    void plan(std::span<const std::string> patterns, std::uint16_t attr, int room) override;

    std::deque<FakeHit> script;        // answers still to give, in order
    std::vector<std::string> searched; // what each FINDFIRST asked for
    int calls = 0;                     // FINDFIRST and FINDNEXT calls made
    int forever = -1;                  // when not -1, the code given once the script is used up
    std::vector<std::string> planned;  // patterns of the listing last announced
    std::uint16_t planned_attr = 0;    // its mask
    int planned_room = -1;             // its room, -1 while none was announced
    int calls_before_plan = -1;        // calls made before it was announced
};

/// A fresh folder under the system's temporary folder, made the current one while it lives;
/// throws when it cannot be made.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    const std::string &path() const { return folder; }

  private:
    std::string folder; // the folder
    std::string before; // the current folder before
};

/// The I/O error report's line for error number n, as a regular expression: "IO-Error n at
/// 0x", eight upper-case hexadecimal digits and CR LF.
std::string io_error_line(int n);

/// text as a regular expression that matches exactly it.
std::string literal(const std::string &text);

/// The whole I/O error report for error number n that concerns cause ("name: reason"), as a
/// terminal shows it once the program has given it back, as a regular expression: the
/// report's line, then the line of standard error naming the file and the reason.
std::string io_error_report(int n, const std::string &cause);

/// Writes bytes to a file, replacing it; throws when it cannot, so that a test's set-up
/// cannot fail unseen.
void put_file(const std::string &name, std::string_view bytes);

/// The whole content of a file; empty when it cannot be read.
std::string get_file(const std::string &name);

/// True when the name exists in the file system (a dangling link counts).
bool exists(const std::string &name);

/// The names in folder and its subfolders, relative to it, sorted. Throws when it cannot be
/// listed.
std::vector<std::string> files_in(const std::string &folder);

/// Makes name a node of the system's device (a /dev name): the device itself in the folder,
/// where a link to it would lead out of the folder and be refused. Throws when it cannot.
void device_node(const char *device, const char *name);

} // namespace testing_support
