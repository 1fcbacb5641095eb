// Which words lie within a few slips of typing of a text.
#pragma once

#include <cstddef>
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
    /// share the measuring of their beginning, and all the words that begin with bytes
    /// already beyond the limit are passed over at once, so that a text costs about as many
    /// steps as there are near beginnings. No error.
    void each_near(std::string_view text, int limit,
                   const std::function<void(std::size_t k, int edits)> &found) const;

  private:
    std::vector<std::string> words_; // the words, cut to 255 bytes, in byte order
    std::vector<std::size_t> place_; // each sorted word's place in the constructor's list
    std::vector<std::size_t> alike_; // bytes each word shares at its start with the one before
    std::size_t longest_ = 0;        // bytes of the longest word
};

} // namespace util
