// The control sequences the console sends (ECMA-48, which every terminal in use follows):
// each starts with the Control Sequence Introducer, ESC [.
#pragma once

#include <string_view>

namespace host::ctl {

inline constexpr std::string_view csi = "\x1b["; ///< the introducer of every sequence
inline constexpr char cursor_position = 'H'; ///< CSI row ; column H moves the cursor (CUP), from 1
inline constexpr char cursor_up = 'A';       ///< CSI n A moves the cursor n rows up (CUU)
inline constexpr char cursor_column = 'G';   ///< CSI n G moves the cursor to column n (CHA)
inline constexpr std::string_view erase_line = "\x1b[K"; ///< erases to the line end (EL)

} // namespace host::ctl
