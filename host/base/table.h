// Fixed tables indexed from 1, as the program's name tables are.
#pragma once

#include <array>
#include <cstddef>

namespace host {

/// N entries of T at positions 1 to N; a position outside them throws std::out_of_range,
/// so nothing is ever read or written past the bound.
template <typename T, std::size_t N> class Table {
  public:
    static constexpr int size = static_cast<int>(N);
    T &operator[](int i) { return items_.at(static_cast<std::size_t>(i - 1)); }
    const T &operator[](int i) const { return items_.at(static_cast<std::size_t>(i - 1)); }

  private:
    std::array<T, N> items_{}; // entry i lives at items_[i - 1]
};

} // namespace host
