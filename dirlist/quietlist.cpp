#include "dirlist/quietlist.h"

#include "dirlist/dirget.h"

namespace dirlist {

namespace {

// A listing that stops at the first trouble and says nothing: its caller speaks of it.
class Silence final : public ListingReporter {
  public:
    void start_failed(int) override {}
    bool next_failed(int) override { return false; }
    void second_label(const host::SEARCHREC &) override {}
};

} // namespace

int list_quietly(Listing &listing, std::string_view path, std::uint16_t attr) {
    Silence silence;
    return list_pattern(listing, path, attr, silence);
}

} // namespace dirlist
