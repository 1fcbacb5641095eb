// The console device under the console services: the terminal, or a test double.
#pragma once

#include <string_view>

namespace host {

inline constexpr int no_byte = -1;      ///< read_byte: nothing arrived in time
inline constexpr int end_of_input = -2; ///< read_byte: the input is at its end for good
inline constexpr int resumed = -3; ///< read_byte: continued after a stop; the screen may be gone

/// What the console services need of a device.
class ConsoleDevice {
  public:
    virtual ~ConsoleDevice() = default;
    /// One input byte (0..255), waiting at most timeout_ms (forever when negative);
    /// no_byte after the timeout, end_of_input once the input has ended, resumed when the
    /// program was stopped and continued during a key reading, its screen perhaps overdrawn.
    virtual int read_byte(int timeout_ms) = 0;
    /// Starts a key reading: keys are taken one at a time without echo from now on, until
    /// end_keys. No error.
    virtual void begin_keys() = 0;
    /// Ends the key reading: the input is left as it was found. No error.
    virtual void end_keys() = 0;
    /// The width of the screen in columns (80 where it cannot be told).
    virtual int columns() const = 0;
    /// Writes the bytes at once; returns 0, or the errno of a failed write. Async-signal-safe
    /// where the device is the terminal or a standard stream.
    virtual int write_bytes(std::string_view bytes) = 0;
    /// What the output is, as an error report names it ("standard output", "/dev/tty").
    virtual std::string_view name() const = 0;
    /// True when the output understands cursor movement and line clearing.
    virtual bool is_terminal() const = 0;
    /// True when text written must show at once (a terminal); otherwise the console gathers
    /// its output and passes it on before every read, pause or tone and at the end of the run.
    virtual bool visible_at_once() const = 0;
    /// Starts a tone of hz hertz on the speaker, or stops it when hz is 0.
    virtual void tone(int hz) = 0;
    /// Waits ms milliseconds.
    virtual void pause(int ms) = 0;
};

} // namespace host
