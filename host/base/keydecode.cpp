#include "host/base/keydecode.h"

#include "host/base/keys.h"

#include <array>
#include <utility>

namespace host {

namespace {

// Scan codes of the keys whose sequence ends in a letter (CSI letter, SS3 letter, and
// the Linux console's CSI [ letter for F1 to F5).
int letter_scan(unsigned char c, bool console_fkey) {
    if (console_fkey) return (c >= 'A' && c <= 'E') ? scan::f1 + (c - 'A') : 0;
    switch (c) {
    case 'A':
        return scan::up;
    case 'B':
        return scan::down;
    case 'C':
        return scan::right;
    case 'D':
        return scan::left;
    case 'H':
        return scan::home;
    case 'F':
        return scan::end;
    case 'P':
        return scan::f1;
    case 'Q':
        return scan::f2;
    case 'R':
        return scan::f3;
    case 'S':
        return scan::f4;
    default:
        return 0;
    }
}

// Scan codes of the CSI n ~ keys, by n: the VT220's numbering, which xterm and the Linux
// console share; 1 and 4, 7 and 8 are two terminals' Home and End.
int tilde_scan(int n) {
    constexpr std::array<std::pair<int, int>, 20> Table{{
        {1, scan::home},    {2, scan::insert},    {3, scan::del},  {4, scan::end},
        {5, scan::page_up}, {6, scan::page_down}, {7, scan::home}, {8, scan::end},
        {11, scan::f1},     {12, scan::f2},       {13, scan::f3},  {14, scan::f4},
        {15, scan::f5},     {17, scan::f6},       {18, scan::f7},  {19, scan::f8},
        {20, scan::f9},     {21, scan::f10},      {23, scan::f11}, {24, scan::f12},
    }};
    for (const auto &[code, scan] : Table)
        if (code == n) return scan;
    return 0;
}

KeyCode extended(int used, int scan) {
    return scan ? KeyCode{used, 0, scan} : KeyCode{used, no_key, 0};
}

} // namespace

KeyCode decode_key(std::span<const unsigned char> bytes, bool complete) {
    const unsigned char first = bytes[0];
    if (first != key::esc) return {1, first == key::del ? key::backspace : first, 0};
    const std::size_t n = bytes.size();
    const KeyCode more{0, 0, 0};
    if (n == 1) return complete ? KeyCode{1, key::esc, 0} : more;
    const unsigned char intro = bytes[1];
    if (intro == 'O') { // SS3: one more byte names the key
        if (n < 3) return complete ? KeyCode{static_cast<int>(n), no_key, 0} : more;
        return extended(3, letter_scan(bytes[2], false));
    }
    if (intro != '[') return {1, key::esc, 0}; // Esc, then the next byte as a key of its own
    if (n >= 3 && bytes[2] == '[') {           // Linux console F1 to F5
        if (n < 4) return complete ? KeyCode{3, no_key, 0} : more;
        return extended(4, letter_scan(bytes[3], true));
    }
    // CSI: parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E.
    int first_param = -1;
    int value = 0;
    bool in_first = true;
    for (std::size_t i = 2; i < n; ++i) {
        const unsigned char c = bytes[i];
        if (c >= 0x40 && c <= 0x7E) {
            const int used = static_cast<int>(i + 1);
            if (in_first && value > 0) first_param = value;
            if (c == '~') return extended(used, tilde_scan(first_param));
            return extended(used, letter_scan(c, false));
        }
        if (c < 0x20 || c > 0x3F) return {static_cast<int>(i), no_key, 0}; // broken sequence
        if (in_first && c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (value > 1000) value = 1000;
        } else if (in_first && value > 0) {
            first_param = value;
            in_first = false;
        } else {
            in_first = false;
        }
    }
    return complete ? KeyCode{static_cast<int>(n), no_key, 0} : more;
}

} // namespace host
