/*
 * Replays terminal output on a grid of cells, so that tests can compare what a person would see
 * instead of raw bytes. show splits the bytes into escape sequences, control bytes and characters,
 * passing sequences to control and characters to put. These share the cursor and the wrap_ flag,
 * which marks a row just filled to its last column. rows turns the grid into text at the end.
 */
#include "tests/screen.h"

#include "host/base/utf8char.h"

#include <algorithm>
#include <cctype>
#include <cwchar>
#include <stdexcept>

namespace testing_support {

namespace {

// Stands in the cell that the right half of a wide character covers.
const std::string covered = "\x01";

// The code point of the UTF-8 character that ch holds whole.
wchar_t code_point(std::string_view ch) {
    const auto lead = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1) return lead;
    // Keeps the payload bits of the lead byte: five for a two-byte character, four for three,
    // three for four. For C3 A9 that is 3, and (3 << 6) | 0x29 gives E9.
    unsigned long cp = lead & (0xFFu >> (ch.size() + 1));
    for (std::size_t i = 1; i < ch.size(); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(ch[i]) & 0x3Fu);
    return static_cast<wchar_t>(cp);
}

} // namespace

Screen::Screen(int columns)
    : cols_(columns), utf8_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
    if (utf8_ == nullptr) throw std::runtime_error("no C.UTF-8 locale");
}

Screen::~Screen() {
    ::freelocale(utf8_);
}

// Adds blank rows until row exists, so output can run down without limit and nothing scrolls away.
// col is not checked and must lie within the columns.
std::string &Screen::cell(int row, int col) {
    while (static_cast<int>(cells_.size()) <= row)
        cells_.emplace_back(static_cast<std::size_t>(cols_));
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void Screen::put(std::string_view ch, int width) {
    if (width == 0) { // a mark joins the character before the cursor
        // With a wrap pending the cursor still stands on the last character; otherwise that
        // character is one cell to the left. A mark at the start of a row has nothing to join and
        // is dropped.
        int col = wrap_ ? col_ : col_ - 1;
        if (col >= 0 && cell(row_, col) == covered) --col;
        if (col >= 0) cell(row_, col).append(ch);
        return;
    }
    // A wide character is not split: at column 79 of 80, 79 + 2 exceeds 80 and it moves to the
    // next row.
    if (wrap_ || col_ + width > cols_) {
        ++row_;
        col_ = 0;
    }
    wrap_ = false;
    cell(row_, col_) = std::string(ch);
    if (width == 2) cell(row_, col_ + 1) = covered;
    col_ += width;
    // The wrap waits for the next character, so a row of exactly 80 characters followed by \r\n
    // leaves no blank row below it.
    if (col_ >= cols_) {
        col_ = cols_ - 1;
        wrap_ = true;
    }
}

void Screen::control(char final, const std::vector<int> &numbers) {
    // A missing or zero number means 1, as in terminal sequences.
    const int n = numbers.empty() || numbers[0] == 0 ? 1 : numbers[0];
    wrap_ = false;
    switch (final) {
    case 'A':
        row_ = row_ > n ? row_ - n : 0;
        break;
    case 'G':
        col_ = std::min(n, cols_) - 1;
        break;
    case 'H':
        // Positions count from 1 and the grid from 0, so "23;1H" goes to row 22, column 0.
        row_ = n - 1;
        col_ = std::min(numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1, cols_) - 1;
        break;
    case 'K':
        for (int c = col_; c < cols_; ++c)
            cell(row_, c).clear();
        break;
    default:
        break;
    }
}

void Screen::show(std::string_view bytes) {
    // wcwidth depends on the calling thread's locale, so the UTF-8 one is set here and the former
    // one put back at the end.
    const locale_t before = ::uselocale(utf8_);
    while (!bytes.empty()) {
        const char b = bytes[0];
        if (b == '\x1b' && bytes.size() > 1 && bytes[1] == '[') {
            std::size_t i = 2;
            // Starts with one zero so that digits have a number to build on: "23;1" gives 23 and
            // 1, and an empty parameter stays 0.
            std::vector<int> numbers{0};
            while (i < bytes.size() &&
                   (std::isdigit(static_cast<unsigned char>(bytes[i])) || bytes[i] == ';')) {
                if (bytes[i] == ';')
                    numbers.push_back(0);
                else
                    numbers.back() = numbers.back() * 10 + (bytes[i] - '0');
                ++i;
            }
            // A sequence cut short is dropped and not carried over, so sequences must arrive whole
            // within one call.
            if (i < bytes.size()) control(bytes[i], numbers);
            bytes.remove_prefix(std::min(i + 1, bytes.size()));
            continue;
        }
        const auto lead = static_cast<unsigned char>(b);
        if (lead < 32 || lead == 127) {
            if (b == '\r') col_ = 0;
            if (b == '\n') ++row_;
            if (b == '\b' && col_ > 0) --col_;
            // Tab stops are eight columns apart: column 3 goes to 8, and the last column holds the
            // cursor.
            if (b == '\t') col_ = std::min((col_ / 8 + 1) * 8, cols_ - 1);
            if (b != '\a') wrap_ = false;
            bytes.remove_prefix(1);
            continue;
        }
        const int whole = host::utf8_whole(bytes);
        // A byte that starts no whole character takes one cell by itself, so the loop always
        // advances.
        const std::size_t n = whole > 0 ? static_cast<std::size_t>(whole) : 1;
        const int w = whole > 0 ? ::wcwidth(code_point(bytes.substr(0, n))) : 1;
        put(bytes.substr(0, n), w < 0 ? 1 : w);
        bytes.remove_prefix(n);
    }
    ::uselocale(before);
}

std::vector<std::string> Screen::rows() const {
    std::vector<std::string> out;
    for (const auto &cells : cells_) {
        std::string text;
        for (const std::string &c : cells)
            if (c != covered) text += c.empty() ? " " : c;
        // For a blank row the search returns npos, and adding 1 wraps to 0, which erases the whole
        // text.
        text.erase(text.find_last_not_of(' ') + 1);
        out.push_back(text);
    }
    // Blank rows are dropped only at the bottom, so an index in the result remains the screen row.
    while (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

} // namespace testing_support
