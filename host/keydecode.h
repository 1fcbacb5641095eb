// Turning the bytes a terminal sends for one key into a DOS key: a character, or 0 and a scan code.
#pragma once

#include <span>

namespace host {

inline constexpr int NOKEY = -1; ///< KEYCODE::CH of a sequence that stands for no key

/// One decoded key.
struct KEYCODE {
    int USED; // bytes taken from the front of the input; 0 means more bytes are needed
    int CH;   // the character, 0 for an extended key, NOKEY for a swallowed sequence
    int SCAN; // the DOS scan code of an extended key, else 0
};

/// Decodes the key at the front of bytes (at least one). When complete is false and the
/// bytes may be the start of an escape sequence, asks for more (USED 0); when complete is
/// true nothing more will arrive, so a lone Esc is Esc and a cut sequence is swallowed.
KEYCODE DECODEKEY(std::span<const unsigned char> bytes, bool complete);

} // namespace host
