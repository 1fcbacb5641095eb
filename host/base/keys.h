// The key codes the console hands out and the line editor acts on: characters, and the scan
// codes that READKEY gives after a 0 for a key without a character, as a PC keyboard's BIOS
// numbers them.
#pragma once

namespace host::key {

inline constexpr unsigned char backspace = 8; ///< Backspace, as READKEY gives it (BS)
inline constexpr unsigned char enter = 13;    ///< Enter (CR); also what the end of input reads as
inline constexpr unsigned char esc = 27;      ///< Esc, and the first byte of an escape sequence
inline constexpr unsigned char del = 127;     ///< DEL, which most terminals send for Backspace

} // namespace host::key

namespace host::scan {

inline constexpr int f1 = 59;        ///< F1; F2 to F10 follow it, 60 to 68
inline constexpr int f2 = 60;        ///< F2
inline constexpr int f3 = 61;        ///< F3
inline constexpr int f4 = 62;        ///< F4
inline constexpr int f5 = 63;        ///< F5
inline constexpr int f6 = 64;        ///< F6
inline constexpr int f7 = 65;        ///< F7
inline constexpr int f8 = 66;        ///< F8
inline constexpr int f9 = 67;        ///< F9
inline constexpr int f10 = 68;       ///< F10
inline constexpr int f11 = 133;      ///< F11
inline constexpr int f12 = 134;      ///< F12
inline constexpr int home = 71;      ///< Home
inline constexpr int up = 72;        ///< cursor up
inline constexpr int page_up = 73;   ///< Page Up
inline constexpr int left = 75;      ///< cursor left
inline constexpr int right = 77;     ///< cursor right
inline constexpr int end = 79;       ///< End
inline constexpr int down = 80;      ///< cursor down
inline constexpr int page_down = 81; ///< Page Down
inline constexpr int insert = 82;    ///< Insert
inline constexpr int del = 83;       ///< Delete

} // namespace host::scan
