// The two-tone warning sound.
#pragma once

namespace util {

/// Plays 300 Hz for 100 ms, then 100 Hz for 200 ms, then silence. No error.
void NONOBEEP();

} // namespace util
