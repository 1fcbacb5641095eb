// The console: screen output, line input, single keys, cursor, bell and speaker.
#pragma once

#include "host/consoledev.h"
#include "host/shortstr.h"
#include "host/textparts.h"

#include <string_view>

namespace host {

inline constexpr char BELL = 7; ///< sounds the console bell, shows nothing

/// The device under the console; the controlling terminal until USECONSOLE replaces it.
CONSOLEDEV &CONSOLE();

/// Routes the console to dev (a test double), or back to the terminal when dev is null;
/// also forgets a pending scan code and input that was read ahead.
void USECONSOLE(CONSOLEDEV *dev);

/// Gives the terminal back as it was found and silences the speaker.
void RELEASECONSOLE();

/// Writes bytes to the screen at once; does nothing while an I/O error is pending,
/// and leaves the device's error number pending when the write fails.
void CONSOLEWRITE(std::string_view bytes);

/// Writes the pieces (texts, characters, numbers) without a line end; may leave an error.
template <typename... A> void WRITE(const A &...a) {
    CONSOLEWRITE(TEXTOF(a...));
}

/// Writes the pieces and a line end (CR LF); may leave an error pending.
template <typename... A> void WRITELN(const A &...a) {
    CONSOLEWRITE(TEXTOF(a..., CRLF));
}

/// Reads one line with echo and Backspace, at most 254 characters, and moves to the next
/// row; at the end of input the line is what was typed so far, usually empty. No error.
void READLN(STRING &line);

/// Waits for one line and discards it. No error.
void READLN();

/// Reads one key without echo: its character, or 0 for a cursor or function key, whose
/// scan code the next call returns; Enter (13) at the end of input. No error.
unsigned char READKEY();

/// Moves the cursor to column x, row y (both from 1), only on a terminal. No error.
void GOTOXY(int x, int y);

/// Clears from the cursor to the end of the line, only on a terminal. No error.
void CLREOL();

/// Starts a tone of hz hertz where the speaker can be reached; 0 silences it.
void SOUND(int hz);

/// Silences the speaker.
void NOSOUND();

/// Waits ms milliseconds.
void DELAY(int ms);

} // namespace host
