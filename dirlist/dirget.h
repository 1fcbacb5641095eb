// Listing the entries of one search pattern into the lister's tables.
#pragma once

#include "dirlist/listing.h"
#include "host/base/shortstr.h"
#include "host/services/dirsearch.h"

#include <cstdint>
#include <string_view>

namespace dirlist {

/// Most codes other than 0 and 18 in a row that a listing accepts before it takes the
/// search as ended.
inline constexpr int max_bad_codes = 16;

/// Appends every entry that matches path (a directory part of any length and a wildcard name) under
/// the mask attr to the tables of listing, keeps the volume label in VNAME and passes over
/// long-name entries. Shows its own screens for a missing directory, an unknown code and a second
/// label; ends the program (status 0) on a drive that is not ready or a full table. An I/O failure
/// of the console ends it with the error report.
void DIRGET(Listing &listing, std::string_view path, std::uint16_t attr);

/// What a listing does where the search falters; the lister's screens and the quiet listing
/// of --init and --check are the two reporters of the one listing loop.
class ListingReporter {
  public:
    /// The search could not start: code is neither 0, 2 nor 18. The listing returns after.
    virtual void start_failed(int code) = 0;
    /// A later call of the search gave code, neither 0 nor 18; true when the listing goes on.
    virtual bool next_failed(int code) = 0;
    /// A second volume label arrived and was passed over.
    virtual void second_label(const host::SEARCHREC &r) = 0;

  protected:
    ~ListingReporter() = default;
};

/// The listing loop: appends every entry that matches path under the mask attr to the
/// tables of listing, each taken as take_entry takes it, and tells reporter where the search
/// falters. Stops at the end of the search, once the tables are full, after a failed start, after a
/// later code that reporter does not go on from, and after max_bad_codes such codes in a
/// row. Returns the code that ended it, also left in LASTDERR: 18 at its end; 0 at a full
/// table; else the search's code. What reporter does may end the program.
int list_pattern(Listing &listing, std::string_view path, std::uint16_t attr,
                 ListingReporter &reporter);

/// Takes one delivered entry into listing as a listing does: appends it, passes over a long-name
/// entry, or keeps the volume label (the first one of a call replaces the last). False for a second
/// label of a listing, which is passed over: the caller may warn of it. No error.
bool take_entry(Listing &listing, const host::SEARCHREC &r, bool first);

} // namespace dirlist
