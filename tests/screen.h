// A model of a terminal's screen, for tests that check what a person would see.
#pragma once

#include <clocale>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// The screen of a terminal as wide as given and as tall as needed. It takes what a program
/// writes: UTF-8 text (wide characters and combining marks as the C.UTF-8 locale measures
/// them), CR, LF, BS, Tab and the bell, and the sequences CUU (CSI n A), CHA (CSI n G), CUP
/// (CSI r;c H) and EL (CSI K); it wraps as xterm does: a character written to the last column
/// leaves the cursor there, and the next one starts the next row. Throws when C.UTF-8 is
/// missing.
class Screen {
  public:
    explicit Screen(int columns);
    ~Screen();
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    /// Takes bytes written to the terminal.
    void show(std::string_view bytes);
    /// The text of each row, trailing blanks left out, without the empty rows at the end.
    std::vector<std::string> rows() const;

  private:
    void put(std::string_view ch, int width);
    void control(char final, const std::vector<int> &numbers);
    std::string &cell(int row, int col);

    int cols_;                                    // the screen's width
    int row_ = 0;                                 // the cursor's row from 0
    int col_ = 0;                                 // the cursor's column from 0
    bool wrap_ = false;                           // a character went to the last column: wrap next
    std::vector<std::vector<std::string>> cells_; // each cell's character and marks, "" blank
    locale_t utf8_;                               // the locale the widths are measured in
};

} // namespace testing_support
