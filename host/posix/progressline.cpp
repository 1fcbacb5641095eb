/*
 * Redraws one terminal line using carriage returns, with width_ carrying the last length from show
 * to end.
 */
#include "host/posix/progressline.h"

#include "host/posix/foreground.h"
#include "host/posix/writeall.h"

#include <string>
#include <unistd.h>

namespace host {

void ProgressLine::show(std::string_view text) {
    if (!in_terminal_foreground(STDERR_FILENO)) return;
    std::string line(1, '\r');
    line.append(text);
    // Spaces cover the longer text before: 5 bytes after 8 get 3 spaces.
    if (text.size() < width_) line.append(width_ - text.size(), ' ');
    width_ = text.size();
    write_all(STDERR_FILENO, line);
}

void ProgressLine::end() {
    if (width_ == 0 || !in_terminal_foreground(STDERR_FILENO)) return;
    std::string line(width_ + 2, ' ');
    line.front() = '\r';
    line.back() = '\r';
    write_all(STDERR_FILENO, line);
    width_ = 0;
}

} // namespace host
