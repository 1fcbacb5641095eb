// A bounded top-k of ranked names: the first k in the order rank, then name, held in memory
// bounded by k.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// A name and the attribute byte that goes with it.
struct NamedEntry {
    std::string name;      // the name
    std::uint8_t attr = 0; // its attribute bits
};

/// Of all the names offered, each with a rank, holds the first room in the order rank, then
/// name in byte order. A name that room held names come before is not stored, and one that
/// falls behind the room is dropped, so that it never holds more than room names however many
/// are offered.
class FirstNames {
  public:
    /// Holds nothing yet, for the ranks 0 to ranks - 1 and at most room names. No error.
    FirstNames(std::size_t ranks, std::size_t room);
    /// Offers name with its attributes at rank (below ranks). No error.
    void offer(std::size_t rank, std::string_view name, std::uint8_t attr);
    /// Hands over the names held at rank, in byte order; the rank holds none afterwards. Once
    /// a rank is taken, offer no more. No error.
    std::vector<NamedEntry> take(std::size_t rank);

  private:
    std::vector<std::vector<NamedEntry>> held_; // by rank; heaps by name once the room is full
    std::size_t room_;                          // most names held
    std::size_t count_ = 0;                     // names held over all ranks, up to room_
    bool full_ = false;                         // the room has been full: the ranks are heaps
};

} // namespace host
