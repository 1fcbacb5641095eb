// Directory search: FINDFIRST and FINDNEXT over a replaceable source of entries.
#pragma once

#include "host/shortstr.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace host {

inline constexpr std::uint8_t READONLY = 1;
inline constexpr std::uint8_t HIDDEN = 2;
inline constexpr std::uint8_t SYSFILE = 4;
inline constexpr std::uint8_t VOLUMEID = 8;
inline constexpr std::uint8_t DIRECTORY = 16;
inline constexpr std::uint8_t ARCHIVE = 32;
inline constexpr std::uint8_t ANYFILE = 63;

/// One directory entry as a search delivers it.
struct SEARCHREC {
    std::array<std::uint8_t, 21> FILL{}; // the search's own state between calls
    std::uint8_t ATTR = 0;               // attribute bits above, as far as the source fills them
    std::int32_t TIME = 0;               // packed date and time, not used
    std::int32_t SIZE = 0;               // size in bytes, 0 where the source does not fill it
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

extern std::int16_t DOSERROR; ///< result code of the last search call: 0, 2, 3, 18, 152, ...

/// Announces a listing: FINDFIRST is to be asked for each of patterns in this order, each
/// with the mask attr, and the caller keeps at most room entries of all of them together.
/// The file system then reads each folder once for all of its patterns, at the first of
/// these FINDFIRST calls, and keeps only the first room entries of the listing's delivery
/// order (each pattern's matches in turn), so that a folder of any size costs no more memory
/// than the caller's tables; a pattern whose matches lie beyond them gives 18. A FINDFIRST
/// for anything else, or for a pattern a second time, searches on its own. No error.
void plan_listing(std::span<const std::string> patterns, std::uint16_t attr, int room);

/// Starts a search and sets DOSERROR: 0 with an entry in r, 18 when nothing matched,
/// 3 when the directory cannot be found, 4 or 5 when it cannot be opened, 152 on a read
/// failure.
void FINDFIRST(std::string_view pattern, std::uint16_t attr, SEARCHREC &r);

/// Continues r's search and sets DOSERROR: 0 with the next entry in r, else 18.
void FINDNEXT(SEARCHREC &r);

/// Routes searches to src (a test double), or back to the file system when src is null.
void use_dir_source(DirSource *src);

} // namespace host
