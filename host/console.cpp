#include "host/console.h"

#include "host/ioresult.h"
#include "host/keydecode.h"
#include "host/ttyconsole.h"

#include <array>
#include <memory>
#include <string>

namespace host {

namespace {

constexpr int ESCWAIT_MS = 40;    // a lone Esc is told from a sequence by this much silence
constexpr int LINEMAX = 254;      // the longest line that line input takes
constexpr std::size_t AHEAD = 16; // room for the longest key sequence read ahead

std::unique_ptr<CONSOLEDEV> TERMINAL;       // the terminal, opened at the first console use
CONSOLEDEV *CURRENT = nullptr;              // the device in use; TERMINAL or a test double
std::array<unsigned char, AHEAD> READAHEAD; // bytes read but not yet decoded
std::size_t AHEADLEN = 0;                   // bytes valid in READAHEAD, 0..AHEAD
int PENDINGSCAN = -1;                       // scan code the next READKEY returns, -1 none

struct KEY {
    int CH;   // character, 0 for an extended key
    int SCAN; // scan code of an extended key
    bool END; // the input has ended
};

// The next whole key from the device, its escape sequence consumed.
KEY NEXTKEY() {
    CONSOLEDEV &dev = CONSOLE();
    for (;;) {
        if (AHEADLEN == 0) {
            const int b = dev.READBYTE(-1);
            if (b < 0) return {13, 0, true};
            READAHEAD[AHEADLEN++] = static_cast<unsigned char>(b);
        }
        KEYCODE k = DECODEKEY({READAHEAD.data(), AHEADLEN}, AHEADLEN == AHEAD);
        while (k.USED == 0) {
            const int b = dev.READBYTE(ESCWAIT_MS);
            if (b >= 0) READAHEAD[AHEADLEN++] = static_cast<unsigned char>(b);
            k = DECODEKEY({READAHEAD.data(), AHEADLEN}, b < 0 || AHEADLEN == AHEAD);
        }
        std::copy(READAHEAD.begin() + k.USED, READAHEAD.begin() + static_cast<long>(AHEADLEN),
                  READAHEAD.begin());
        AHEADLEN -= static_cast<std::size_t>(k.USED);
        if (k.CH != NOKEY) return {k.CH, k.SCAN, false};
    }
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
}

void RELEASECONSOLE() {
    if (CURRENT == TERMINAL.get()) CURRENT = nullptr;
    TERMINAL.reset();
}

void CONSOLEWRITE(std::string_view bytes) {
    if (PENDINGIO() != 0 || bytes.empty()) return;
    if (const int code = CONSOLE().WRITEBYTES(bytes); code != 0) SETIOERROR(code);
}

void READLN(STRING &line) {
    std::string typed;
    if (PENDINGIO() != 0) {
        line = STRING();
        return;
    }
    for (;;) {
        const KEY k = NEXTKEY();
        if (k.END || k.CH == 13 || k.CH == 10) break;
        if (k.CH == 0 || k.CH == 27) continue; // cursor keys and Esc do not edit here
        if (k.CH == 8) {
            if (!typed.empty()) {
                typed.pop_back();
                CONSOLEWRITE("\b \b");
            }
        } else if (static_cast<int>(typed.size()) < LINEMAX) {
            typed.push_back(static_cast<char>(k.CH));
            CONSOLEWRITE(std::string_view(&typed.back(), 1));
        } else {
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

unsigned char READKEY() {
    if (PENDINGSCAN >= 0) {
        const int scan = PENDINGSCAN;
        PENDINGSCAN = -1;
        return static_cast<unsigned char>(scan);
    }
    const KEY k = NEXTKEY();
    if (k.CH == 0) PENDINGSCAN = k.SCAN;
    return static_cast<unsigned char>(k.CH);
}

void GOTOXY(int x, int y) {
    if (x < 1 || y < 1 || !CONSOLE().ISTERMINAL()) return;
    CONSOLEWRITE(TEXTOF("\x1b[", y, ';', x, 'H'));
}

void CLREOL() {
    if (CONSOLE().ISTERMINAL()) CONSOLEWRITE("\x1b[K");
}

void SOUND(int hz) {
    CONSOLE().TONE(hz < 0 ? 0 : hz);
}

void NOSOUND() {
    CONSOLE().TONE(0);
}

void DELAY(int ms) {
    if (ms > 0) CONSOLE().PAUSE(ms);
}

} // namespace host
