// The line editor of the console's line input: the line typed so far and where it stands on
// the screen, changed one key at a time, and what the screen must be sent to show it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

/// What to send the screen after a key, and where the cursor then stands.
struct ScreenUpdate {
    std::string bytes;         ///< to be written as they are, possibly none
    std::optional<int> column; ///< the cursor's column on its row after them, from 0; none
                               ///< where the bytes move it as written text does
};

/// A line being typed at a screen: at most line_max bytes, whole UTF-8 characters where the
/// typed text is UTF-8 (a wide character takes two columns, a combining mark none), on a
/// screen of a width at whose edge the line wraps as terminals wrap it.
class LineEditor {
  public:
    /// The longest line, in bytes, that the editor takes.
    static constexpr int line_max = 254;

    /// An empty line that starts at column (from 0, counted as the output moved it, so it
    /// may lie beyond cols) of a screen cols wide, 2 or more, after prompt, the row's text
    /// before it; utf8 as described above. No error.
    LineEditor(std::string prompt, int column, int cols, bool utf8);

    /// The line so far. No error.
    const std::string &typed() const { return typed_; }

    /// The row's text before the line. No error.
    const std::string &prompt() const { return prompt_; }

    /// Takes one typed byte that is neither Enter nor part of a cursor or function key:
    /// Backspace removes the last character; a control byte, and a character whose bytes do
    /// not all fit (with its continuation bytes after it), are refused with the bell; any
    /// other byte is added. No error.
    ScreenUpdate key(unsigned char b);

    /// Starts the line again at column of a fresh row of a screen cols wide, where the prompt
    /// has been shown again (after a stop and a continue): the line as typed, to be shown
    /// there. No error.
    ScreenUpdate restart(int column, int cols);

  private:
    // A place on the screen, counted from the row where the line began: col from 0, and col
    // equal to the screen's width just after its last column, where the terminal has not
    // yet wrapped and does so before the next character.
    struct Spot {
        int row;
        int col;
        bool operator==(const Spot &) const = default;
    };

    void begin(int column, int cols);
    int width(std::string_view character) const;
    std::size_t first_length(std::string_view text) const;
    Spot placed(Spot at, int w) const;
    Spot end_of(std::string_view text, Spot start) const;
    bool right_after(Spot at, int w) const;
    ScreenUpdate erase_last();

    std::string typed_;  // the line so far, 0..line_max bytes
    std::string prompt_; // the row written before the line, shown again after a stop
    bool utf8_;          // the typed text is UTF-8
    int cols_ = 80;      // the screen's width, >= 2
    Spot start_{};       // where the typed text begins
    Spot cursor_{};      // where the cursor stands now
    int refused_ = 0;    // continuation bytes still to come of a character refused for room
};

} // namespace host
