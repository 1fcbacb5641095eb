/*
 * Rewrites one terminal line in place, keeping in width_ the bytes last shown so that shorter text
 * or the final clearing covers them.
 */
#include "host/posix/progressline.h"

#include "host/posix/writeall.h"

#include <string>
#include <unistd.h>

namespace host {

ProgressLine::ProgressLine() : shown_(::isatty(STDERR_FILENO) == 1) {}

void ProgressLine::show(std::string_view text) {
    if (!shown_) return;
    std::string line(1, '\r');
    line.append(text);
    // After 10 bytes, a text of 7 gets 3 spaces.
    if (text.size() < width_) line.append(width_ - text.size(), ' ');
    width_ = text.size();
    write_all(STDERR_FILENO, line);
}

void ProgressLine::end() {
    if (!shown_ || width_ == 0) return;
    std::string line(width_ + 2, ' ');
    line.front() = '\r';
    line.back() = '\r';
    write_all(STDERR_FILENO, line);
    width_ = 0;
}

} // namespace host
