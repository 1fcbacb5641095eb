// Turning the bytes a terminal sends for one key into a DOS key: a character, or 0 and a scan code.
#pragma once

#include <span>

namespace host {

inline constexpr int no_key = -1; ///< KeyCode::ch of a sequence that stands for no key

/// One decoded key.
struct KeyCode {
    int used; // bytes taken from the front of the input; 0 means more bytes are needed
    int ch;   // the character, 0 for an extended key, no_key for a swallowed sequence
    int scan; // the DOS scan code of an extended key, else 0
};

/// Decodes the key at the front of bytes (at least one). When complete is false and the
/// bytes may be the start of an escape sequence, asks for more (used 0); when complete is
/// true nothing more will arrive, so a lone Esc is Esc and a cut sequence is swallowed.
KeyCode decode_key(std::span<const unsigned char> bytes, bool complete);

} // namespace host
