// The pieces of one write statement (texts, characters, numbers) and their bytes.
#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace host {

namespace parts {
/// A text piece: anything that views as one.
template <typename T>
concept Text = std::convertible_to<const T &, std::string_view>;
/// A number piece: an integer other than a character or a truth value.
template <typename T>
concept Number = std::integral<T> && !std::same_as<T, char> && !std::same_as<T, bool>;
} // namespace parts

/// What a write statement takes: a text (anything that views as one), a character, or an
/// integer, written in decimal as short as it is. Not bool, and not a file.
template <typename T>
concept Piece = parts::Text<T> || std::same_as<T, char> || parts::Number<T>;

/// Hands the bytes of piece p to put (a callable taking std::string_view), without
/// allocating: a number's digits are made on the stack.
template <typename Put, Piece T> void put_piece(Put &&put, const T &p) {
    if constexpr (std::same_as<T, char>) {
        put(std::string_view(&p, 1));
    } else if constexpr (parts::Number<T>) {
        std::array<char, 24> digits; // the longest 64-bit number with its sign
        const char *end = std::to_chars(digits.data(), digits.data() + digits.size(), p).ptr;
        put(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    } else {
        put(std::string_view(p));
    }
}

/// The bytes of a write statement's pieces in order.
template <Piece... A> std::string text_of(const A &...a) {
    std::string s;
    (put_piece([&s](std::string_view bytes) { s.append(bytes); }, a), ...);
    return s;
}

inline constexpr std::string_view crlf = "\r\n"; ///< a run's line end, on screen and in its files

} // namespace host
