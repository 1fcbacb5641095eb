// The key codes the console hands out and the line editor acts on.
#pragma once

namespace host::key {

inline constexpr unsigned char backspace = 8; ///< Backspace, as READKEY gives it (BS)
inline constexpr unsigned char enter = 13;    ///< Enter (CR); also what the end of input reads as
inline constexpr unsigned char esc = 27;      ///< Esc, and the first byte of an escape sequence
inline constexpr unsigned char del = 127;     ///< DEL, which most terminals send for Backspace

} // namespace host::key
