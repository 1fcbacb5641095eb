// Caption files as the tests write them: a title line, then entries of a name and a caption,
// a blank line after each.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

/// One entry of a caption file: the image's name, then after a blank its caption (none: the
/// name alone on its line), then further caption lines, each on a line of its own.
struct Entry {
    std::string name;
    std::string caption = {};
    std::vector<std::string> more = {};
};

/// A caption file's text, built up: the title line and a blank line, then each entry with a
/// blank line after it; every line ends in line_end.
class CaptionFile {
  public:
    explicit CaptionFile(const std::string &title, std::string line_end = "\r\n");
    /// Adds the entry and the blank line after it.
    CaptionFile &entry(const Entry &e);
    /// Adds the entries nth(from) up to nth(to), each with the blank line after it.
    CaptionFile &entries(int from, int to, const std::function<Entry(int)> &nth);
    /// Adds one more blank line.
    CaptionFile &blank();
    /// The text so far.
    std::string text() const { return text_; }

  private:
    std::string line_end_; // "\r\n" or "\n"
    std::string text_;     // the file's bytes so far
};

} // namespace testing_support
