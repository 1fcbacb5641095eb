#include "dirlist/dirget.h"

#include "dirlist/stuffdir.h"
#include "host/base/doscodes.h"
#include "host/base/halt.h"
#include "host/services/console.h"
#include "host/statements/statements.h"
#include "util/nonobeep.h"

namespace dirlist {

namespace {

using host::WRITE;
using host::WRITELN;

constexpr std::uint8_t long_name = host::READONLY | host::HIDDEN | host::SYSFILE | host::VOLUMEID;

// Shows the prompt and waits for Enter.
void wait_enter(std::string_view prompt) {
    // Made before the prompt and alive until the read is done, so that both fall within its scope.
    const host::KeyReading keys;
    WRITE(prompt);
    host::READLN();
}

void unknown_code(int code) {
    const host::KeyReading keys;
    WRITELN("DosError = ", code, " hit Enter to continue");
    host::READLN();
}

[[noreturn]] void full_table() {
    host::GOTOXY(1, 23);
    host::CLREOL();
    WRITELN(host::bell, "More than ", MAXFN, " files in directory");
    WRITELN("Please rearrange your disk storage and try again");
    wait_enter("Hit [Enter] to quit");
    host::HALT(0);
}

// The lister's screens: what a listing shows the user where the search falters.
class Screens final : public ListingReporter {
  public:
    explicit Screens(const Listing &listing) : listing_(listing) {}
    void start_failed(int code) override {
        switch (code) {
        case host::dos::path_not_found:
            WRITELN("Directory not found");
            wait_enter("Hit [cr] to end");
            return;
        case host::dos::drive_not_ready:
            WRITELN("Drive not ready");
            wait_enter("Hit [cr] to end");
            // HALT does not return, so control cannot run on into default.
            host::HALT(0);
        default:
            unknown_code(code);
        }
    }
    bool next_failed(int code) override {
        if (code != host::dos::path_not_found && code != host::dos::drive_not_ready)
            unknown_code(code);
        return true;
    }
    void second_label(const host::SEARCHREC &r) override {
        util::NONOBEEP();
        const host::KeyReading keys;
        WRITELN("WARNING: >1 VolumeID. ", r.NAME, " found in path ", listing_.WPATH);
        host::READLN();
    }

  private:
    const Listing &listing_; // the listing under way, for the folder it names
};

} // namespace

bool take_entry(Listing &listing, const host::SEARCHREC &r, bool first) {
    const std::uint8_t a = r.ATTR;
    // Linux keeps no volume labels and no long-name entries, so only the tests' search
    // delivers them; the lister's rules for them stay, as the search interface allows them:
    // a long-name entry is passed over, and the label kept only for a second one's warning.
    if ((a & host::VOLUMEID) == 0) {
        STUFFDIR(listing, r);
        return true;
    }
    if ((a & long_name) == long_name && (a & host::DIRECTORY) == 0) return true;
    if (!first && listing.VNAME.LENGTH() != 0) return false;
    listing.VNAME = r.NAME;
    return true;
}

int list_pattern(Listing &listing, std::string_view path, std::uint16_t attr,
                 ListingReporter &reporter) {
    std::int16_t &LASTDERR = listing.LASTDERR;
    host::SEARCHREC r;
    host::FINDFIRST(path, attr, r);
    LASTDERR = host::DOSERROR;
    switch (LASTDERR) {
    case host::dos::found:
        if (!take_entry(listing, r, true)) reporter.second_label(r);
        break;
    // Code 2 does not end the listing: LASTDERR still differs from 18, so the loop below goes on
    // to FINDNEXT. Code 18 keeps the loop from starting.
    case host::dos::file_not_found:
    case host::dos::no_more_files:
        break;
    default:
        reporter.start_failed(LASTDERR);
        return LASTDERR;
    }
    // A search that never reports its end would hold the run for ever.
    int bad_run = 0;
    // NUMFILS is tested before each FINDNEXT, so the entry that fills the table is the last one
    // asked for and LASTDERR stays 0.
    while (LASTDERR != host::dos::no_more_files && listing.NUMFILS < MAXFN) {
        host::FINDNEXT(r);
        LASTDERR = host::DOSERROR;
        if (LASTDERR == host::dos::found) {
            bad_run = 0;
            if (!take_entry(listing, r, false)) reporter.second_label(r);
            continue;
        }
        if (LASTDERR == host::dos::no_more_files) break;
        if (!reporter.next_failed(LASTDERR)) return LASTDERR;
        // The reporter has been told already, so the sixteenth bad code in a row still gets its
        // screen before 18 is put in its place to end the loop.
        if (++bad_run >= max_bad_codes) LASTDERR = host::dos::no_more_files;
    }
    return LASTDERR;
}

void DIRGET(Listing &listing, std::string_view path, std::uint16_t attr) {
    Screens screens(listing);
    list_pattern(listing, path, attr, screens);
    if (listing.NUMFILS >= MAXFN) full_table();
}

} // namespace dirlist
