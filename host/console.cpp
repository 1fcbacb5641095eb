#include "host/console.h"

#include "host/ioresult.h"
#include "host/keydecode.h"
#include "host/keys.h"
#include "host/ttyconsole.h"
#include "host/utf8char.h"

#include <array>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <memory>
#include <string>

namespace host {

namespace {

constexpr int ESCWAIT_MS = 40;    // a lone Esc is told from a sequence by this much silence
constexpr int LINEMAX = 254;      // the longest line, in bytes, that line input takes
constexpr std::size_t AHEAD = 16; // room for the longest key sequence read ahead
constexpr std::size_t gather_limit = 4096; // gathered output is passed on at this size

std::unique_ptr<CONSOLEDEV> TERMINAL;       // the terminal, opened at the first console use
CONSOLEDEV *CURRENT = nullptr;              // the device in use; TERMINAL or a test double
std::array<unsigned char, AHEAD> READAHEAD; // bytes read but not yet decoded
std::size_t AHEADLEN = 0;                   // bytes valid in READAHEAD, 0..AHEAD
int PENDINGSCAN = -1;                       // scan code the next READKEY returns, -1 none
bool after_cr = false;      // the last key was a CR: a LF or NUL next belongs to that Enter
bool utf8 = false;          // typed text is UTF-8, so line input edits whole characters
bool charset_known = false; // utf8 has been taken from the locale or set
int column = 0;             // the cursor's column from 0, as far as the output moves it
std::string gathered;       // output not yet passed to a device that is no terminal, < gather_limit

// The control sequences the console sends (ECMA-48, which every terminal in use follows):
// each starts with the Control Sequence Introducer, ESC [.
constexpr std::string_view csi = "\x1b[";
constexpr char cursor_position = 'H'; // CSI row ; column H moves the cursor (CUP), from 1
constexpr std::string_view erase_line = "\x1b[K"; // erases from the cursor to the line end (EL)

struct KEY {
    int CH;   // character, 0 for an extended key
    int SCAN; // scan code of an extended key
    bool END; // the input has ended
};

// Output that waits for the device would show after the text typed next: pass it on first.
int readbyte(CONSOLEDEV &dev, int timeout_ms) {
    flush_console();
    return dev.READBYTE(timeout_ms);
}

// The next whole key from the device, its escape sequence consumed.
KEY NEXTKEY() {
    CONSOLEDEV &dev = CONSOLE();
    for (;;) {
        if (AHEADLEN == 0) {
            const int b = readbyte(dev, -1);
            if (b < 0) return {key::enter, 0, true};
            READAHEAD[AHEADLEN++] = static_cast<unsigned char>(b);
        }
        // Serial lines, telnet and some paste paths send Enter as CR LF or CR NUL. The byte
        // right after a CR is taken as part of it however late it comes, so that it can
        // never answer the next question.
        const bool pairs = after_cr && (READAHEAD[0] == '\n' || READAHEAD[0] == 0);
        after_cr = false;
        KEYCODE k{1, NOKEY, 0};
        if (!pairs) {
            k = DECODEKEY({READAHEAD.data(), AHEADLEN}, AHEADLEN == AHEAD);
            while (k.USED == 0) {
                const int b = readbyte(dev, ESCWAIT_MS);
                if (b >= 0) READAHEAD[AHEADLEN++] = static_cast<unsigned char>(b);
                k = DECODEKEY({READAHEAD.data(), AHEADLEN}, b < 0 || AHEADLEN == AHEAD);
            }
        }
        std::copy(READAHEAD.begin() + k.USED, READAHEAD.begin() + static_cast<long>(AHEADLEN),
                  READAHEAD.begin());
        AHEADLEN -= static_cast<std::size_t>(k.USED);
        if (k.CH != NOKEY) {
            after_cr = k.CH == key::enter;
            return {k.CH, k.SCAN, false};
        }
    }
}

// Where the cursor stands after bytes are shown from column col: only as precise as the
// line-start rules need (no wrapping; GOTOXY and CLREOL set it after their sequences).
int advance(int col, std::string_view bytes) {
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\r') {
            col = 0;
        } else if (b == '\b') {
            col = col > 0 ? col - 1 : 0;
        } else if (b == '\t') {
            col = (col / 8 + 1) * 8;
        } else if (b >= 32 && b != 127 && !(utf8 && utf8_continuation(b))) { // not DEL
            ++col;
        }
    }
    return col;
}

// The columns a removed character took on the screen, moved back over by Backspace.
int width(const LASTCHAR &c) {
    if (!utf8 || c.BYTES == 1) return 1;
    const int w = ::wcwidth(static_cast<wchar_t>(c.CODEPOINT));
    return w < 0 ? 1 : w;
}

} // namespace

CONSOLEDEV &CONSOLE() {
    if (CURRENT == nullptr) {
        if (!TERMINAL) TERMINAL = OPENTERMINAL();
        CURRENT = TERMINAL.get();
    }
    return *CURRENT;
}

void USECONSOLE(CONSOLEDEV *dev) {
    CURRENT = dev;
    AHEADLEN = 0;
    PENDINGSCAN = -1;
    after_cr = false;
    column = 0;
    gathered.clear();
}

void RELEASECONSOLE() {
    if (CURRENT == TERMINAL.get()) USECONSOLE(nullptr);
    TERMINAL.reset();
}

void use_utf8(bool on) {
    utf8 = on;
    charset_known = true;
}

namespace unchecked {

void CONSOLEWRITE(std::string_view bytes) {
    if (PENDINGIO() != 0 || bytes.empty()) return;
    column = advance(column, bytes);
    CONSOLEDEV &dev = CONSOLE();
    if (!dev.visible_at_once()) {
        gathered.append(bytes);
        if (gathered.size() >= gather_limit) flush_console();
    } else if (const int code = dev.WRITEBYTES(bytes); code != 0) {
        SETIOERROR(code);
    }
}

void end_line() {
    if (column != 0) CONSOLEWRITE(CRLF);
}

void READLN(STRING &line) {
    // Only the character set is taken from the locale: it decides what Backspace removes,
    // and nothing else of the locale may change what the program writes. Runs that never
    // read a line never load it.
    if (!charset_known) {
        std::setlocale(LC_CTYPE, "");
        use_utf8(std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0);
    }
    std::string typed;
    flush_console();
    if (PENDINGIO() != 0) {
        line = STRING();
        return;
    }
    int refused = 0; // continuation bytes still to come of a character refused for room
    for (;;) {
        const KEY k = NEXTKEY();
        if (k.END || k.CH == key::enter || k.CH == '\n') break;
        if (k.CH == 0 || k.CH == key::esc) continue; // cursor keys and Esc do not edit here
        const auto b = static_cast<unsigned char>(k.CH);
        if (refused > 0 && utf8_continuation(b)) {
            --refused;
            continue;
        }
        refused = 0;
        if (b == key::backspace) {
            if (!typed.empty()) {
                const LASTCHAR c = last_character(typed, utf8);
                typed.resize(typed.size() - static_cast<std::size_t>(c.BYTES));
                for (int i = width(c); i > 0; --i)
                    CONSOLEWRITE("\b \b");
            }
            continue;
        }
        // A character whose bytes do not all fit is refused whole, with one bell.
        const int need = utf8 ? utf8_length(b) : 1;
        if (static_cast<int>(typed.size()) + need <= LINEMAX) {
            typed.push_back(static_cast<char>(b));
            CONSOLEWRITE(std::string_view(&typed.back(), 1));
        } else {
            refused = need - 1;
            CONSOLEWRITE(std::string_view(&BELL, 1));
        }
    }
    CONSOLEWRITE(CRLF);
    line = STRING(typed);
}

void READLN() {
    STRING discarded;
    READLN(discarded);
}

void GOTOXY(int x, int y) {
    if (x < 1 || y < 1 || !CONSOLE().ISTERMINAL()) return;
    CONSOLEWRITE(text_of(csi, y, ';', x, cursor_position));
    column = x - 1;
}

void CLREOL() {
    if (!CONSOLE().ISTERMINAL()) return;
    const int at = column; // the sequence does not move the cursor
    CONSOLEWRITE(erase_line);
    column = at;
}

} // namespace unchecked

void flush_console() {
    if (gathered.empty()) return;
    const int code = CONSOLE().WRITEBYTES(gathered);
    gathered.clear();
    if (code != 0) SETIOERROR(code);
}

unsigned char READKEY() {
    if (PENDINGSCAN >= 0) {
        const int scan = PENDINGSCAN;
        PENDINGSCAN = -1;
        return static_cast<unsigned char>(scan);
    }
    const KEY k = NEXTKEY();
    if (k.CH == 0) PENDINGSCAN = k.SCAN;
    // A lone line feed is Enter too: the shell's terminal mode makes one of an Enter typed
    // before the program took the terminal, and input that is no terminal ends its lines so.
    if (k.CH == '\n') return key::enter;
    return static_cast<unsigned char>(k.CH);
}

void SOUND(int hz) {
    flush_console();
    CONSOLE().TONE(hz < 0 ? 0 : hz);
}

void NOSOUND() {
    SOUND(0);
}

void DELAY(int ms) {
    flush_console();
    if (ms > 0) CONSOLE().PAUSE(ms);
}

} // namespace host
