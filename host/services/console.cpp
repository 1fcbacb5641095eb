#include "host/services/console.h"

#include "host/base/doscodes.h"
#include "host/base/ioresult.h"
#include "host/base/keydecode.h"
#include "host/base/keys.h"
#include "host/base/termsignals.h"
#include "host/base/utf8char.h"
#include "host/posix/pathinfo.h"
#include "host/posix/ttyconsole.h"

#include <array>
#include <clocale>
#include <csignal>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <memory>
#include <string>

namespace host {

namespace {

constexpr int esc_wait_ms = 40;        // a lone Esc is told from a sequence by this much silence
constexpr int line_max = 254;          // the longest line, in bytes, that line input takes
constexpr std::size_t ahead_room = 16; // room for the longest key sequence read ahead
constexpr std::size_t gather_limit = 4096; // gathered output is passed on at this size

std::unique_ptr<ConsoleDevice> terminal;          // the terminal, opened at the first console use
ConsoleDevice *current = nullptr;                 // the device in use; terminal or a test double
std::array<unsigned char, ahead_room> read_ahead; // bytes read but not yet decoded
std::size_t ahead_len = 0;                        // bytes valid in read_ahead, 0..ahead_room
int pending_scan = -1;                            // scan code the next READKEY returns, -1 none
bool after_cr = false;      // the last key was a CR: a LF or NUL next belongs to that Enter
bool utf8 = false;          // typed text is UTF-8, so line input edits whole characters
bool charset_known = false; // utf8 has been taken from the locale or set
int column = 0;             // the cursor's column from 0, as far as the output moves it
// Output not yet passed on to a device that is no terminal. A fatal signal's handler passes it
// on too, so the length is stored only once the bytes it counts are in place, and a flush
// holds those signals off while it writes.
std::array<char, gather_limit> gathered;
volatile std::sig_atomic_t gathered_len = 0; // bytes valid in gathered, 0..gather_limit

// The control sequences the console sends (ECMA-48, which every terminal in use follows):
// each starts with the Control Sequence Introducer, ESC [.
constexpr std::string_view csi = "\x1b[";
constexpr char cursor_position = 'H'; // CSI row ; column H moves the cursor (CUP), from 1
constexpr std::string_view erase_line = "\x1b[K"; // erases from the cursor to the line end (EL)

struct Key {
    int ch;   // character, 0 for an extended key
    int scan; // scan code of an extended key
    bool end; // the input has ended
};

// Output that waits for the device would show after the text typed next: pass it on first.
// Whatever the program learned about files may change while it waits for the user: it is
// forgotten, so that no answer is given on an earlier look.
int read_flushed(ConsoleDevice &dev, int timeout_ms) {
    flush_console();
    forget_look();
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
    const auto held = static_cast<std::size_t>(gathered_len);
    if (bytes.size() > gathered.size() - held) {
        flush_console();
        if (pending_io() != 0) return;
    }
    if (bytes.size() >= gathered.size()) {
        if (const int err = dev.write_bytes(bytes); err != 0) console_failed(dev, err);
        return;
    }
    const auto now = static_cast<std::size_t>(gathered_len);
    std::copy(bytes.begin(), bytes.end(), gathered.begin() + static_cast<long>(now));
    gathered_len = static_cast<std::sig_atomic_t>(now + bytes.size());
}

// The next whole key from the device, its escape sequence consumed.
Key next_key() {
    ConsoleDevice &dev = console();
    for (;;) {
        if (ahead_len == 0) {
            const int b = read_flushed(dev, -1);
            if (b < 0) return {key::enter, 0, true};
            read_ahead[ahead_len++] = static_cast<unsigned char>(b);
        }
        // Serial lines, telnet and some paste paths send Enter as CR LF or CR NUL. The byte
        // right after a CR is taken as part of it however late it comes, so that it can
        // never answer the next question.
        const bool pairs = after_cr && (read_ahead[0] == '\n' || read_ahead[0] == 0);
        after_cr = false;
        KeyCode k{1, no_key, 0};
        if (!pairs) {
            k = decode_key({read_ahead.data(), ahead_len}, ahead_len == ahead_room);
            while (k.used == 0) {
                const int b = read_flushed(dev, esc_wait_ms);
                if (b >= 0) read_ahead[ahead_len++] = static_cast<unsigned char>(b);
                k = decode_key({read_ahead.data(), ahead_len}, b < 0 || ahead_len == ahead_room);
            }
        }
        std::copy(read_ahead.begin() + k.used, read_ahead.begin() + static_cast<long>(ahead_len),
                  read_ahead.begin());
        ahead_len -= static_cast<std::size_t>(k.used);
        if (k.ch != no_key) {
            after_cr = k.ch == key::enter;
            return {k.ch, k.scan, false};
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

// The columns a character takes on the screen.
int width(const LastChar &c) {
    if (!utf8 || c.bytes == 1) return 1;
    const int w = ::wcwidth(static_cast<wchar_t>(c.code_point));
    return w < 0 ? 1 : w;
}

// Backspace: removes the last character of typed and from the screen. One of no width (a
// combining accent) was drawn into the character before it, which is drawn again with the
// marks that still belong to it.
void erase_last(std::string &typed) {
    const LastChar c = last_character(typed, utf8);
    typed.resize(typed.size() - static_cast<std::size_t>(c.bytes));
    if (const int w = width(c); w > 0) {
        for (int i = w; i > 0; --i)
            unchecked::console_write("\b \b");
        return;
    }
    std::size_t start = typed.size();
    int columns = 0;
    while (start > 0 && columns == 0) {
        const LastChar before = last_character(std::string_view(typed).substr(0, start), utf8);
        start -= static_cast<std::size_t>(before.bytes);
        columns = width(before);
    }
    std::string redraw(static_cast<std::size_t>(columns), '\b');
    redraw.append(typed, start);
    unchecked::console_write(redraw);
}

} // namespace

ConsoleDevice &console() {
    if (current == nullptr) {
        if (!terminal) terminal = open_terminal();
        current = terminal.get();
    }
    return *current;
}

void use_console(ConsoleDevice *dev) {
    current = dev;
    ahead_len = 0;
    pending_scan = -1;
    after_cr = false;
    column = 0;
    gathered_len = 0;
}

void release_console() {
    if (current == terminal.get()) use_console(nullptr);
    terminal.reset();
}

void use_utf8(bool on) {
    utf8 = on;
    charset_known = true;
}

namespace unchecked {

void console_write(std::string_view bytes) {
    if (pending_io() != 0 || bytes.empty()) return;
    column = advance(column, bytes);
    ConsoleDevice &dev = console();
    if (!dev.visible_at_once())
        gather(dev, bytes);
    else if (const int err = dev.write_bytes(bytes); err != 0)
        console_failed(dev, err);
}

void end_line() {
    if (column != 0) console_write(crlf);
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
    if (pending_io() != 0) {
        line = STRING();
        return;
    }
    int refused = 0; // continuation bytes still to come of a character refused for room
    for (;;) {
        const Key k = next_key();
        if (k.end || k.ch == key::enter || k.ch == '\n') break;
        if (k.ch == 0 && k.scan != 0) continue; // cursor and function keys do not edit here
        const auto b = static_cast<unsigned char>(k.ch);
        if (refused > 0 && utf8_continuation(b)) {
            --refused;
            continue;
        }
        refused = 0;
        if (b == key::backspace) {
            if (!typed.empty()) erase_last(typed);
            continue;
        }
        // A control byte would show as nothing, or move the cursor, and the screen would no
        // longer show the line that is used: it is refused.
        if (b < 32) {
            console_write(std::string_view(&bell, 1));
            continue;
        }
        // A character whose bytes do not all fit is refused whole, with one bell.
        const int need = utf8 ? utf8_length(b) : 1;
        if (static_cast<int>(typed.size()) + need <= line_max) {
            typed.push_back(static_cast<char>(b));
            console_write(std::string_view(&typed.back(), 1));
        } else {
            refused = need - 1;
            console_write(std::string_view(&bell, 1));
        }
    }
    console_write(crlf);
    line = STRING(typed);
}

void READLN() {
    STRING discarded;
    READLN(discarded);
}

void GOTOXY(int x, int y) {
    if (x < 1 || y < 1 || !console().is_terminal()) return;
    console_write(text_of(csi, y, ';', x, cursor_position));
    column = x - 1;
}

void CLREOL() {
    if (!console().is_terminal()) return;
    const int at = column; // the sequence does not move the cursor
    console_write(erase_line);
    column = at;
}

} // namespace unchecked

void flush_console() {
    if (gathered_len == 0) return;
    ConsoleDevice &dev = console();
    const sigset_t held = handled_signals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &held, &before);
    const int err = dev.write_bytes({gathered.data(), static_cast<std::size_t>(gathered_len)});
    gathered_len = 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (err != 0) console_failed(dev, err);
}

void pass_on_gathered() noexcept {
    const auto held = static_cast<std::size_t>(gathered_len);
    if (held == 0 || current == nullptr) return;
    gathered_len = 0;
    current->write_bytes({gathered.data(), held});
}

unsigned char READKEY() {
    if (pending_scan >= 0) {
        const int scan = pending_scan;
        pending_scan = -1;
        return static_cast<unsigned char>(scan);
    }
    const Key k = next_key();
    if (k.ch == 0) pending_scan = k.scan;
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
