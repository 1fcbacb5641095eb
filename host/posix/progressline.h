// A line of progress on standard error, rewritten in place, shown only where a person
// watches: when standard error is a terminal and the program its foreground job.
#pragma once

#include <cstddef>
#include <string_view>

namespace host {

/// The progress line of a long task.
class ProgressLine {
  public:
    /// Shows text in place of the line shown before; nothing unless standard error is a
    /// terminal whose foreground job the program is, looked at each time, since a job is
    /// moved to the background and back. A failure to write is passed over. No error.
    void show(std::string_view text);
    /// Clears the line, so that what follows starts on an empty one. No error.
    void end();

  private:
    std::size_t width_ = 0; // bytes of the text shown last
};

} // namespace host
