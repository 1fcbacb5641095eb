/*
 * Builds a caption file's text in memory: the constructor lays down the title and a blank line,
 * and the other calls append to the same string and return the object, so that they chain until
 * text() copies the result.
 */
#include "tests/captionfile.h"

#include <utility>

namespace testing_support {

CaptionFile::CaptionFile(const std::string &title, std::string line_end)
    : line_end_(std::move(line_end)), text_(title + line_end_ + line_end_) {}

CaptionFile &CaptionFile::entry(const Entry &e) {
    text_ += e.name;
    if (!e.caption.empty()) text_ += " " + e.caption;
    text_ += line_end_;
    for (const std::string &line : e.more)
        text_ += line + line_end_;
    return blank();
}

CaptionFile &CaptionFile::entries(int from, int to, const std::function<Entry(int)> &nth) {
    for (int i = from; i <= to; ++i)
        entry(nth(i));
    return *this;
}

CaptionFile &CaptionFile::blank() {
    text_ += line_end_;
    return *this;
}

} // namespace testing_support
