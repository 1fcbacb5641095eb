// Test doubles of the host's console and directory search, and a scratch folder.
#pragma once

#include "host/consoledev.h"
#include "host/dirsearch.h"

#include <deque>
#include <string>
#include <vector>

namespace testing_support {

/// A console that types the given bytes (any byte, NUL included) and records what the
/// program shows and plays.
class FAKECONSOLE final : public host::ConsoleDevice {
  public:
    explicit FAKECONSOLE(std::string typed = {}, bool terminal = true);
    ~FAKECONSOLE() override;
    /// Types the bytes after a pause in the typing: a read that waits for a while gets
    /// nothing first.
    void after_a_pause(std::string_view bytes);
    int read_byte(int timeout_ms) override;
    int write_bytes(std::string_view bytes) override;
    bool is_terminal() const override { return TERMINAL; }
    bool visible_at_once() const override { return screen; }
    void tone(int hz) override { EVENTS.push_back("tone " + std::to_string(hz)); }
    void pause(int ms) override { EVENTS.push_back("pause " + std::to_string(ms)); }

    std::string TYPED;               // bytes still to be typed
    std::string SHOWN;               // everything written
    std::vector<std::string> EVENTS; // tones and pauses in order
    bool TERMINAL;                   // whether cursor sequences are allowed
    int WRITEERROR = 0;              // error number every write fails with, 0 none
    bool screen = true;              // false: output goes to a file, so the console gathers it
    int writes = 0;                  // device writes made

  private:
    std::size_t taken = 0;          // bytes typed so far
    std::deque<std::size_t> pauses; // how many bytes are typed before each pause, in order
};

/// One scripted answer of a directory search: a code, and an entry when the code is 0.
struct FAKEHIT {
    int CODE;
    std::string NAME;
    std::uint8_t ATTR = host::ARCHIVE;
    std::int32_t SIZE = 0;
};

/// A directory search that answers FINDFIRST and FINDNEXT calls from a script; once the
/// script is used up every call answers 18. Records the patterns it was asked for, and the
/// listing last announced.
class FAKEDIR final : public host::DirSource {
  public:
    explicit FAKEDIR(std::deque<FAKEHIT> script);
    ~FAKEDIR() override;
    int first(std::string_view pattern, std::uint16_t attr, host::SEARCHREC &r) override;
    int next(host::SEARCHREC &r) override;
    void plan(std::span<const std::string> patterns, std::uint16_t attr, int room) override;

    std::deque<FAKEHIT> SCRIPT;        // answers still to give, in order
    std::vector<std::string> PATTERNS; // what each FINDFIRST asked for
    int CALLS = 0;                     // FINDFIRST and FINDNEXT calls made
    int FOREVER = -1;                  // when not -1, the code given once the script is used up
    std::vector<std::string> planned;  // patterns of the listing last announced
    std::uint16_t planned_attr = 0;    // its mask
    int planned_room = -1;             // its room, -1 while none was announced
    int calls_before_plan = -1;        // CALLS made before it was announced
};

/// A fresh folder under the system's temporary folder, made the current one while it lives.
class SCRATCHDIR {
  public:
    SCRATCHDIR();
    ~SCRATCHDIR();
    SCRATCHDIR(const SCRATCHDIR &) = delete;
    SCRATCHDIR &operator=(const SCRATCHDIR &) = delete;
    const std::string &PATH() const { return DIR; }

  private:
    std::string DIR;  // the folder
    std::string BACK; // the current folder before
};

/// The I/O error report's line for error number n, as a regular expression: "IO-Error n at
/// 0x", eight upper-case hexadecimal digits and CR LF.
std::string IOERRORLINE(int n);

/// Writes bytes to a file, replacing it.
void PUTFILE(const std::string &name, std::string_view bytes);

/// The whole content of a file; empty when it cannot be read.
std::string GETFILE(const std::string &name);

/// True when the name exists in the file system (a dangling link counts).
bool EXISTS(const std::string &name);

} // namespace testing_support
