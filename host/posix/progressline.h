// A line of progress on standard error, rewritten in place, shown only where a person
// watches: when standard error is a terminal.
#pragma once

#include <cstddef>
#include <string_view>

namespace host {

/// The progress line of a long task.
class ProgressLine {
  public:
    /// Looks once whether standard error is a terminal. No error.
    ProgressLine();
    /// Shows text in place of the line shown before; nothing when standard error is no
    /// terminal. A failure to write is passed over. No error.
    void show(std::string_view text);
    /// Clears the line, so that what follows starts on an empty one. No error.
    void end();

  private:
    bool shown_ = false;    // standard error is a terminal
    std::size_t width_ = 0; // bytes of the text shown last
};

} // namespace host
