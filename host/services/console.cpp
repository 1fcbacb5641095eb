#include "host/services/console.h"

#include "host/base/doscodes.h"
#include "host/base/ioresult.h"
#include "host/base/keydecode.h"
#include "host/base/keys.h"
#include "host/base/termsignals.h"
#include "host/base/utf8char.h"
#include "host/posix/ttyconsole.h"
#include "host/services/controlseq.h"
#include "host/services/lineedit.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <csignal>
#include <cstring>
#include <langinfo.h>
#include <memory>
#include <string>

namespace host {

namespace {

constexpr int esc_wait_ms = 40;        // a lone Esc is told from a sequence by this much silence
constexpr std::size_t ahead_room = 16; // room for the longest key sequence read ahead
constexpr std::size_t gather_limit = 4096; // gathered output is passed on at this size
constexpr std::size_t row_limit = 512;     // the most of a row kept to be shown again
constexpr int unbounded = 1 << 20;         // the width of a screen that cannot move the cursor

// All the console keeps between calls: its device, the keys read ahead, the cursor's place
// and the output gathered for a device that is no terminal. A fatal signal's handler passes
// the gathered output on too, so its length is stored only once the bytes it counts are in
// place, and a flush holds those signals off while it writes.
struct ConsoleState {
    std::unique_ptr<ConsoleDevice> terminal;          // the terminal, opened at its first use
    ConsoleDevice *current = nullptr;                 // the device in use; terminal or a double
    std::array<unsigned char, ahead_room> read_ahead; // bytes read but not yet decoded
    std::size_t ahead_len = 0;                        // bytes valid in read_ahead, 0..ahead_room
    int pending_scan = -1;                            // scan code the next READKEY returns, -1 none
    bool after_cr = false;      // the last key was a CR: a LF or NUL next belongs to that Enter
    bool utf8 = false;          // typed text is UTF-8, so line input edits whole characters
    bool charset_known = false; // utf8 has been taken from the locale or set
    int column = 0;             // the cursor's column from 0, as far as the output moves it
    std::string row;            // what was written since the last line start, bells left out
    int key_readings = 0;       // key readings alive, inner ones included
    std::array<char, gather_limit> gathered;     // output not yet passed on
    volatile std::sig_atomic_t gathered_len = 0; // bytes valid in gathered, 0..gather_limit
};
ConsoleState state; // the console's state for the whole run

struct Key {
    int ch;               // character, 0 for an extended key
    int scan;             // scan code of an extended key
    bool end;             // the input has ended
    bool resumed = false; // no key: the program was stopped and continued while it waited
};

// Output that waits for the device would show after the text typed next: pass it on first.
int read_flushed(ConsoleDevice &dev, int timeout_ms) {
    flush_console();
    return dev.read_byte(timeout_ms);
}

// A failed write to the console device, errno err.
void console_failed(const ConsoleDevice &dev, int err) {
    set_system_error(dos::write_fault, dev.name(), err);
}

// The signals whose handlers pass gathered output on: held off while a flush writes it, so
// that no byte is written twice.
sigset_t handled_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : terminating_signals)
        sigaddset(&set, sig);
    return set;
}

// Adds bytes to the gathered output, passing on what was gathered first when there is no
// room; bytes that would fill it all go straight on.
void gather(ConsoleDevice &dev, std::string_view bytes) {
    const auto held = static_cast<std::size_t>(state.gathered_len);
    if (bytes.size() > state.gathered.size() - held) {
        flush_console();
        if (pending_io() != 0) return;
    }
    if (bytes.size() >= state.gathered.size()) {
        if (const int err = dev.write_bytes(bytes); err != 0) console_failed(dev, err);
        return;
    }
    const auto now = static_cast<std::size_t>(state.gathered_len);
    std::copy(bytes.begin(), bytes.end(), state.gathered.begin() + static_cast<long>(now));
    state.gathered_len = static_cast<std::sig_atomic_t>(now + bytes.size());
}

// The next whole key from the device, its escape sequence consumed.
Key next_key() {
    ConsoleDevice &dev = console();
    for (;;) {
        if (state.ahead_len == 0) {
            const int b = read_flushed(dev, -1);
            if (b == resumed) return {0, 0, false, true};
            if (b < 0) return {key::enter, 0, true};
            state.read_ahead[state.ahead_len++] = static_cast<unsigned char>(b);
        }
        // Serial lines, telnet and some paste paths send Enter as CR LF or CR NUL. The byte
        // right after a CR is taken as part of it however late it comes, so that it can
        // never answer the next question.
        const bool pairs =
            state.after_cr && (state.read_ahead[0] == '\n' || state.read_ahead[0] == 0);
        state.after_cr = false;
        KeyCode k{1, no_key, 0};
        if (!pairs) {
            k = decode_key({state.read_ahead.data(), state.ahead_len},
                           state.ahead_len == ahead_room);
            while (k.used == 0) {
                const int b = read_flushed(dev, esc_wait_ms);
                if (b >= 0) state.read_ahead[state.ahead_len++] = static_cast<unsigned char>(b);
                k = decode_key({state.read_ahead.data(), state.ahead_len},
                               b < 0 || state.ahead_len == ahead_room);
            }
        }
        std::copy(state.read_ahead.begin() + k.used,
                  state.read_ahead.begin() + static_cast<long>(state.ahead_len),
                  state.read_ahead.begin());
        state.ahead_len -= static_cast<std::size_t>(k.used);
        if (k.ch != no_key) {
            state.after_cr = k.ch == key::enter;
            return {k.ch, k.scan, false};
        }
    }
}

// Keeps row up to date with bytes written: the row a prompt stands on, to be shown again.
void note_row(std::string_view bytes) {
    if (const auto end = bytes.find_last_of("\r\n"); end != std::string_view::npos) {
        state.row.clear();
        bytes.remove_prefix(end + 1);
    }
    for (const char ch : bytes)
        if (ch != bell && state.row.size() < row_limit) state.row.push_back(ch);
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
        } else if (b >= 32 && b != 127 && !(state.utf8 && utf8_continuation(b))) { // not DEL
            ++col;
        }
    }
    return col;
}

// Shows what the line editor sends the screen, the cursor's column as it says.
void show(const ScreenUpdate &update) {
    unchecked::console_write(update.bytes);
    if (update.column) state.column = *update.column;
}

// The width of the screen that line input edits on.
int screen_width() {
    ConsoleDevice &dev = console();
    return dev.is_terminal() ? std::max(dev.columns(), 2) : unbounded;
}

} // namespace

ConsoleDevice &console() {
    if (state.current == nullptr) {
        if (!state.terminal) state.terminal = open_terminal();
        state.current = state.terminal.get();
    }
    return *state.current;
}

void use_console(ConsoleDevice *dev) {
    state.current = dev;
    state.ahead_len = 0;
    state.pending_scan = -1;
    state.after_cr = false;
    state.column = 0;
    state.row.clear();
    state.gathered_len = 0;
}

void release_console() {
    if (state.current == state.terminal.get()) use_console(nullptr);
    state.terminal.reset();
}

KeyReading::KeyReading() : device_(state.key_readings == 0 ? &console() : nullptr) {
    ++state.key_readings;
    if (device_ != nullptr) device_->begin_keys();
}

KeyReading::~KeyReading() {
    --state.key_readings;
    if (device_ != nullptr) device_->end_keys();
}

void use_utf8(bool on) {
    state.utf8 = on;
    state.charset_known = true;
}

namespace unchecked {

void console_write(std::string_view bytes) {
    if (pending_io() != 0 || bytes.empty()) return;
    state.column = advance(state.column, bytes);
    note_row(bytes);
    ConsoleDevice &dev = console();
    if (!dev.visible_at_once())
        gather(dev, bytes);
    else if (const int err = dev.write_bytes(bytes); err != 0)
        console_failed(dev, err);
}

void end_line() {
    if (state.column != 0) console_write(crlf);
}

void READLN(STRING &line) {
    // Only the character set is taken from the locale: it decides what Backspace removes,
    // and nothing else of the locale may change what the program writes. Runs that never
    // read a line never load it.
    if (!state.charset_known) {
        std::setlocale(LC_CTYPE, "");
        use_utf8(std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0);
    }
    flush_console();
    if (pending_io() != 0) {
        line = STRING();
        return;
    }
    LineEditor e(state.row, state.column, screen_width(), state.utf8);
    for (;;) {
        const Key k = next_key();
        if (k.resumed) {
            // After a stop and a continue the screen may hold anything, the shell's lines
            // last: the prompt and the typed text are drawn again on a fresh line, and the
            // next key adds to them.
            console_write(crlf);
            console_write(e.prompt());
            show(e.restart(state.column, screen_width()));
            continue;
        }
        if (k.end || k.ch == key::enter || k.ch == '\n') break;
        if (k.ch == 0 && k.scan != 0) continue; // cursor and function keys do not edit here
        show(e.key(static_cast<unsigned char>(k.ch)));
    }
    console_write(crlf);
    line = STRING(e.typed());
}

void READLN() {
    STRING discarded;
    READLN(discarded);
}

void GOTOXY(int x, int y) {
    if (x < 1 || y < 1 || !console().is_terminal()) return;
    console_write(text_of(ctl::csi, y, ';', x, ctl::cursor_position));
    state.column = x - 1;
    state.row.clear(); // another row, whose text is not known
}

void CLREOL() {
    if (!console().is_terminal()) return;
    const int at = state.column; // the sequence does not move the cursor
    const std::string kept = state.row;
    console_write(ctl::erase_line);
    state.column = at;
    state.row = kept;
}

} // namespace unchecked

void flush_console() {
    if (state.gathered_len == 0) return;
    ConsoleDevice &dev = console();
    const sigset_t held = handled_signals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &held, &before);
    const int err =
        dev.write_bytes({state.gathered.data(), static_cast<std::size_t>(state.gathered_len)});
    state.gathered_len = 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (err != 0) console_failed(dev, err);
}

void pass_on_gathered() noexcept {
    const auto held = static_cast<std::size_t>(state.gathered_len);
    if (held == 0 || state.current == nullptr) return;
    state.gathered_len = 0;
    state.current->write_bytes({state.gathered.data(), held});
}

unsigned char READKEY() {
    if (state.pending_scan >= 0) {
        const int scan = state.pending_scan;
        state.pending_scan = -1;
        return static_cast<unsigned char>(scan);
    }
    Key k = next_key();
    while (k.resumed) {
        const std::string question = state.row;
        unchecked::console_write(crlf);
        unchecked::console_write(question);
        k = next_key();
    }
    if (k.ch == 0) state.pending_scan = k.scan;
    // A lone line feed is Enter too: the shell's terminal mode makes one of an Enter typed
    // before the program took the terminal, and input that is no terminal ends its lines so.
    if (k.ch == '\n') return key::enter;
    return static_cast<unsigned char>(k.ch);
}

void SOUND(int hz) {
    flush_console();
    console().tone(hz < 0 ? 0 : hz);
}

void NOSOUND() {
    SOUND(0);
}

void DELAY(int ms) {
    flush_console();
    if (ms > 0) console().pause(ms);
}

} // namespace host
