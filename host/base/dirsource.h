// What a directory search delivers and where its entries come from: the interface that the
// file system and the tests' doubles offer to FINDFIRST and FINDNEXT.
#pragma once

#include "host/base/shortstr.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace host {

inline constexpr std::uint8_t READONLY = 1; ///< attribute bit: may not be written
inline constexpr std::uint8_t HIDDEN = 2;   ///< attribute bit: hidden (a name that starts with ".")
inline constexpr std::uint8_t SYSFILE = 4;  ///< attribute bit: neither file nor folder
inline constexpr std::uint8_t VOLUMEID = 8; ///< attribute bit: the volume label
inline constexpr std::uint8_t DIRECTORY = 16; ///< attribute bit: a folder
inline constexpr std::uint8_t ARCHIVE = 32;   ///< attribute bit: a regular file
inline constexpr std::uint8_t ANYFILE = 63;   ///< the mask that lets every entry come

/// One directory entry as a search delivers it.
struct SEARCHREC {
    std::array<std::uint8_t, 21> FILL{}; // the search's own state between calls
    std::uint8_t ATTR = 0;               // attribute bits above, as far as the source fills them
    STRING NAME;                         // entry name without directory part
};

/// Where directory entries come from: the file system, or a test double.
class DirSource {
  public:
    virtual ~DirSource() = default;
    /// Starts a search of pattern with the attribute mask; returns the DOS result code and,
    /// when it is 0, fills r with the first entry.
    virtual int first(std::string_view pattern, std::uint16_t attr, SEARCHREC &r) = 0;
    /// Continues the search that r belongs to; returns the code, 0 with the next entry in r.
    virtual int next(SEARCHREC &r) = 0;
    /// Takes note of the listing that the next calls of first make (see plan_listing). A source
    /// that reads nothing ahead may pass it over.
    virtual void plan(std::span<const std::string> /*patterns*/, std::uint16_t /*attr*/,
                      int /*room*/) {}
};

} // namespace host
