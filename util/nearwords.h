// Which words lie within a few slips of typing of a text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace util {

/// A set of words to find the near ones of a text in. Near means within a number of edits,
/// an edit being one byte inserted, deleted or replaced, or two neighbouring bytes swapped
/// (no byte edited twice): the restricted Damerau-Levenshtein distance. Words and texts are
/// the program's strings: bytes beyond the first 255 are not looked at.
class NearWords {
  public:
    /// The words, in any order; a word may stand twice. No error.
    explicit NearWords(std::vector<std::string> words);

    /// Calls found(k, edits) for each word k (its place in the constructor's list) within
    /// limit edits (limit >= 0) of text, in byte order of the words. Words that begin alike
    /// share the measuring of their beginning, all the words that begin with bytes already
    /// beyond the limit are passed over at once, and so is a word whose bytes, counted by
    /// kind, differ from the text's by more than twice the limit (an edit changes the counts
    /// of two kinds by one at most). No error.
    void each_near(std::string_view text, int limit,
                   const std::function<void(std::size_t k, int edits)> &found) const;

    /// How many bytes of each kind (the byte's value modulo 64) a text holds.
    using Counts = std::array<std::uint8_t, 64>;

  private:
    std::vector<std::string> words_; // the words, cut to 255 bytes, in byte order
    std::vector<std::size_t> place_; // each sorted word's place in the constructor's list
    std::vector<std::size_t> alike_; // bytes each word shares at its start with the one before
    std::size_t longest_ = 0;        // bytes of the longest word
    std::vector<Counts> counts_;     // each sorted word's bytes, counted by kind
};

} // namespace util
