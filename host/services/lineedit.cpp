#include "host/services/lineedit.h"

#include "host/base/keys.h"
#include "host/base/textparts.h"
#include "host/base/utf8char.h"
#include "host/services/console.h"
#include "host/services/controlseq.h"

#include <algorithm>
#include <cwchar>

namespace host {

namespace {

// The sequence that moves the cursor to column col of its row.
std::string to_column(int col) {
    return text_of(ctl::csi, col + 1, ctl::cursor_column);
}

} // namespace

LineEditor::LineEditor(std::string prompt, int column, int cols, bool utf8)
    : prompt_(std::move(prompt)), utf8_(utf8) {
    begin(column, cols);
}

void LineEditor::begin(int column, int cols) {
    cols_ = cols;
    start_ = column > 0 && column % cols == 0 ? Spot{0, cols} : Spot{0, column % cols};
    cursor_ = end_of(typed_, start_);
}

// The columns a character takes on the screen.
int LineEditor::width(std::string_view character) const {
    const LastChar c = last_character(character, utf8_);
    if (!utf8_ || c.bytes == 1) return 1;
    const int w = ::wcwidth(static_cast<wchar_t>(c.code_point));
    return w < 0 ? 1 : w;
}

// The bytes of the character that text starts with: a whole UTF-8 sequence, else one byte.
std::size_t LineEditor::first_length(std::string_view text) const {
    if (!utf8_) return 1;
    const int whole = utf8_whole(text);
    return whole > 0 ? static_cast<std::size_t>(whole) : 1;
}

// Where a character of w columns is drawn when the cursor is at at: on the next row where
// it does not fit on this one, as terminals wrap. A character of no width joins the one
// before it.
LineEditor::Spot LineEditor::placed(Spot at, int w) const {
    if (w > 0 && at.col + w > cols_) return {at.row + 1, 0};
    return at;
}

// Where text shown from start ends.
LineEditor::Spot LineEditor::end_of(std::string_view text, Spot start) const {
    Spot at = start;
    while (!text.empty()) {
        const std::size_t n = first_length(text);
        const int w = width(text.substr(0, n));
        at = placed(at, w);
        at.col += w;
        text.remove_prefix(n);
    }
    return at;
}

// True when the cursor stands right after w columns drawn at at, on the same row: moving
// back over them is then w backspaces, as on any terminal.
bool LineEditor::right_after(Spot at, int w) const {
    return cursor_ == Spot{at.row, at.col + w} && at.col + w < cols_;
}

ScreenUpdate LineEditor::key(unsigned char b) {
    if (refused_ > 0 && utf8_continuation(b)) {
        --refused_;
        return {};
    }
    refused_ = 0;
    if (b == key::backspace) return typed_.empty() ? ScreenUpdate{} : erase_last();
    // A control byte would show as nothing, or move the cursor, and the screen would no
    // longer show the line that is used: it is refused.
    if (b < 32) return {std::string(1, bell), std::nullopt};
    // A character whose bytes do not all fit is refused whole, with one bell.
    const int need = utf8_ ? utf8_length(b) : 1;
    if (static_cast<int>(typed_.size()) + need > line_max) {
        refused_ = need - 1;
        return {std::string(1, bell), std::nullopt};
    }
    typed_.push_back(static_cast<char>(b));
    cursor_ = end_of(typed_, start_);
    return {std::string(1, static_cast<char>(b)), std::nullopt};
}

ScreenUpdate LineEditor::restart(int column, int cols) {
    begin(column, cols);
    return {typed_, std::nullopt};
}

// Backspace: removes the last character of the line and from the screen. Where it stood at
// the end of a row the terminal wrapped, the cursor goes back up to it. One of no width (a
// combining accent) was drawn into the character before it, which is drawn again with the
// marks that still belong to it.
ScreenUpdate LineEditor::erase_last() {
    const LastChar c = last_character(typed_, utf8_);
    const std::string removed = typed_.substr(typed_.size() - static_cast<std::size_t>(c.bytes));
    typed_.resize(typed_.size() - removed.size());
    const auto move_to = [this](Spot to) {
        std::string moves;
        if (cursor_.row > to.row) moves = text_of(ctl::csi, cursor_.row - to.row, ctl::cursor_up);
        return moves + to_column(to.col);
    };
    if (const int w = width(removed); w > 0) {
        const Spot at = placed(end_of(typed_, start_), w);
        std::string out;
        if (right_after(at, w)) {
            for (int i = w; i > 0; --i)
                out += "\b \b";
        } else {
            out = move_to(at) + std::string(static_cast<std::size_t>(w), ' ') + to_column(at.col);
        }
        cursor_ = at;
        return {out, at.col};
    }
    std::size_t start = typed_.size();
    int columns = 0;
    while (start > 0 && columns == 0) {
        const LastChar before = last_character(std::string_view(typed_).substr(0, start), utf8_);
        start -= static_cast<std::size_t>(before.bytes);
        columns =
            width(std::string_view(typed_).substr(start, static_cast<std::size_t>(before.bytes)));
    }
    const Spot at = placed(end_of(std::string_view(typed_).substr(0, start), start_), columns);
    std::string redraw = right_after(at, columns)
                             ? std::string(static_cast<std::size_t>(columns), '\b')
                             : move_to(at);
    redraw.append(typed_, start);
    cursor_ = {at.row, at.col + columns};
    return {redraw, std::min(cursor_.col, cols_ - 1)};
}

} // namespace host
