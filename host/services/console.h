// The console: screen output, line input, single keys, cursor, bell and speaker.
#pragma once

#include "host/base/consoledev.h"
#include "host/base/shortstr.h"
#include "host/base/textparts.h"

#include <string_view>

namespace host {

inline constexpr char bell = 7; ///< sounds the console bell, shows nothing

/// The device under the console; the controlling terminal until use_console replaces it.
ConsoleDevice &console();

/// Routes the console to dev (a test double), or back to the terminal when dev is null;
/// also forgets a pending scan code, input that was read ahead and output not yet passed on,
/// and takes the cursor to be at a line start.
void use_console(ConsoleDevice *dev);

/// Gives the terminal back as it was found and silences the speaker.
void release_console();

/// A key reading: while one lives, the terminal takes keys one at a time without echo or
/// editing of its own. Made just before the prompt of a read is written, it gives the
/// terminal back when it goes, so that the terminal is the program's only while it waits for
/// an answer; one made inside another changes nothing. No error.
class KeyReading {
  public:
    KeyReading();
    ~KeyReading();
    KeyReading(const KeyReading &) = delete;
    KeyReading &operator=(const KeyReading &) = delete;

  private:
    ConsoleDevice *device_; // the device whose keys are read, null for an inner reading
};

/// Sets whether typed text is UTF-8: line input then edits and limits whole characters
/// instead of bytes. Unless set, the first line input takes it from the locale's character
/// set. No error.
void use_utf8(bool on);

/// Passes gathered output on to the device; leaves error 101 pending when that write fails.
void flush_console();

/// Passes gathered output on to the device, for a fatal signal's handler: async-signal-safe,
/// and a failure is not reported.
void pass_on_gathered() noexcept;

/// Reads one key without echo: its character, or 0 for a cursor or function key, whose
/// scan code the next call returns; Enter (13) at the end of input. A LF or NUL right
/// after a CR is part of that Enter; a lone LF is Enter. Stopped and continued meanwhile, it
/// shows the question (the line written so far) again on a fresh line. Passes on gathered
/// output first and leaves its error pending, for the next statement's error test.
unsigned char READKEY();

/// Starts a tone of hz hertz where the speaker can be reached; 0 silences it. Passes on
/// gathered output first and may leave its error pending.
void SOUND(int hz);

/// Silences the speaker; may leave an error pending, as SOUND.
void NOSOUND();

/// Waits ms milliseconds; may leave an error pending, as SOUND.
void DELAY(int ms);

/// The console's statements without the error test: each only leaves its error pending. The
/// program's statements are the checked forms of host/statements/statements.h; these serve
/// the error report itself, the end of the run and the tests of the pending-error rules.
namespace unchecked {

/// Writes bytes to the screen, at once on a terminal, else gathered for the next flush; does
/// nothing while an I/O error is pending, and leaves the device's error number pending when
/// a write fails.
void console_write(std::string_view bytes);

/// Writes the pieces (texts, characters, numbers) without a line end; may leave an error.
template <Piece... A> void WRITE(const A &...a) {
    console_write(text_of(a...));
}

/// Writes the pieces and a line end (CR LF); may leave an error pending.
template <Piece... A> void WRITELN(const A &...a) {
    console_write(text_of(a..., crlf));
}

/// Writes a line end unless the cursor is at the start of a line already; may leave an
/// error pending.
void end_line();

/// Reads one line with echo and Backspace, at most 254 bytes, and moves to the next row;
/// Enter is CR, LF, or CR followed by LF or NUL. Backspace takes back the character across
/// a row the terminal wrapped; stopped and continued meanwhile, it shows the prompt (the line
/// written so far) and the typed text again on a fresh line. At the end of input the line is
/// what was typed so far, usually empty. May leave the error of passing on earlier output
/// pending.
void READLN(STRING &line);

/// Waits for one line and discards it. May leave an error pending, as READLN.
void READLN();

/// Moves the cursor to column x, row y (both from 1), only on a terminal; may leave an error.
void GOTOXY(int x, int y);

/// Clears from the cursor to the end of the line, only on a terminal; may leave an error.
void CLREOL();

} // namespace unchecked

} // namespace host
