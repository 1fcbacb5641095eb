// Length-prefixed strings of a fixed capacity: the text of the run's names and lines, which
// are cut where the fixed strings cut them; names of any length and whole texts are
// std::string.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace host {

/// A string of at most N (1..255) 8-bit characters, positions from 1; an assignment
/// that does not fit keeps the characters that do. No error.
template <std::size_t N> class SHORTSTR {
    static_assert(N >= 1 && N <= 255);

  public:
    constexpr SHORTSTR() = default;
    constexpr SHORTSTR(std::string_view s) { assign(s); }
    constexpr SHORTSTR(const char *s) : SHORTSTR(std::string_view(s)) {}
    template <std::size_t M>
    constexpr SHORTSTR(const SHORTSTR<M> &s) : SHORTSTR(std::string_view(s)) {}

    /// The number of characters held, 0 to N.
    constexpr int LENGTH() const { return len_; }

    /// The character at position i (1 to LENGTH()); any other position reads as 0.
    constexpr unsigned char operator[](int i) const {
        return (i >= 1 && i <= len_) ? static_cast<unsigned char>(data_[i - 1]) : 0;
    }
    /// Replaces the character at position i; positions outside 1 to LENGTH() are ignored.
    constexpr void set(int i, unsigned char c) {
        if (i >= 1 && i <= len_) data_[i - 1] = static_cast<char>(c);
    }
    constexpr operator std::string_view() const { return {data_.data(), len_}; }
    std::string str() const { return std::string(data_.data(), len_); }

    /// Replaces the characters by those of s that fit. Only the positions held beyond s are
    /// cleared, so that a long string that takes a short text costs no more than the text.
    constexpr void assign(std::string_view s) {
        const auto n = static_cast<std::uint8_t>(std::min(s.size(), N));
        std::copy_n(s.data(), n, data_.data());
        if (n < len_) std::fill(data_.begin() + n, data_.begin() + len_, '\0');
        len_ = n;
    }

    constexpr bool operator==(const SHORTSTR &o) const {
        return std::string_view(*this) == std::string_view(o);
    }
    template <std::size_t M> constexpr bool operator==(const SHORTSTR<M> &o) const {
        return std::string_view(*this) == std::string_view(o);
    }
    constexpr bool operator==(std::string_view o) const { return std::string_view(*this) == o; }
    /// Byte order from the left as unsigned codes; a proper prefix sorts first.
    template <std::size_t M> std::strong_ordering operator<=>(const SHORTSTR<M> &o) const {
        // The unused positions always hold 0, so the longer string's length bounds what
        // needs comparing: past it both are zeros. Eight bytes at a time, most significant
        // first, so that no library call is made; the name tables' sort and search depend
        // on it.
        const std::size_t longest = std::max<std::size_t>(len_, o.len_);
        std::size_t k = 0;
        for (; k < longest && k + 8 <= std::min(N, M); k += 8) {
            const std::uint64_t a = big_endian(data_.data() + k);
            const std::uint64_t b = big_endian(o.data_.data() + k);
            if (a != b) return a <=> b;
        }
        for (; k < longest; ++k) {
            const auto a = k < N ? static_cast<unsigned char>(data_[k]) : 0;
            const auto b = k < M ? static_cast<unsigned char>(o.data_[k]) : 0;
            if (a != b) return a <=> b;
        }
        return len_ <=> o.len_;
    }

  private:
    template <std::size_t M> friend class SHORTSTR;

    // Eight bytes as one number whose most significant byte is the first: numbers then
    // compare as the bytes do.
    static std::uint64_t big_endian(const char *p) {
        static_assert(std::endian::native == std::endian::little ||
                      std::endian::native == std::endian::big);
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
        return v;
    }

    std::array<char, N> data_{}; // the characters; positions past len_ hold 0
    std::uint8_t len_ = 0;       // current length, 0..N
};

using STRING = SHORTSTR<255>; ///< the ordinary string
using STR12 = SHORTSTR<12>;   ///< one file name of the tables

/// Concatenation, cut at 255 characters.
inline STRING operator+(std::string_view a, std::string_view b) {
    std::string s(a);
    s.append(b.substr(0, 255 - std::min<std::size_t>(a.size(), 255)));
    return STRING(s);
}
/// Concatenation of a program string and a text, cut at 255 characters.
template <std::size_t N> STRING operator+(const SHORTSTR<N> &a, std::string_view b) {
    return std::string_view(a) + b;
}
/// Concatenation of a program string and a C string, cut at 255 characters.
template <std::size_t N> STRING operator+(const SHORTSTR<N> &a, const char *b) {
    return std::string_view(a) + std::string_view(b);
}

/// Characters from position start, count of them, both clamped to the string.
template <std::size_t N> STRING COPY(const SHORTSTR<N> &s, int start, int count) {
    const int len = s.LENGTH();
    if (start < 1) start = 1;
    if (start > len || count <= 0) return {};
    count = std::min(count, len - start + 1);
    return std::string_view(s).substr(static_cast<std::size_t>(start - 1),
                                      static_cast<std::size_t>(count));
}

/// Removes count characters from position start, both clamped to the string.
template <std::size_t N> void DELETE(SHORTSTR<N> &s, int start, int count) {
    const int len = s.LENGTH();
    if (start < 1 || start > len || count <= 0) return;
    count = std::min(count, len - start + 1);
    std::string t{std::string_view(s)};
    t.erase(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
    s = SHORTSTR<N>(t);
}

/// The position of the first c in s, 0 when s holds none.
template <std::size_t N> int POS(char c, const SHORTSTR<N> &s) {
    const auto at = std::string_view(s).find(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

/// A number in decimal, as short as it is ("-" for negatives).
STRING decimal(long long n);

} // namespace host
