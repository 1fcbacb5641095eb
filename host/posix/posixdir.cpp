#include "host/posix/posixdir.h"

#include "host/base/doscodes.h"
#include "host/base/firstnames.h"
#include "host/base/pathparts.h"
#include "host/posix/folderscan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace host {

namespace {

struct Search {
    std::vector<NamedEntry> entries; // what matched, in name order
    std::size_t next = 0;            // the entry the next call delivers
};

// One pattern of a batched listing.
struct Batched {
    std::string pattern;   // as FINDFIRST is to be asked for it
    std::string folder;    // its directory part
    std::string wild;      // its last component
    int code = dos::found; // its folder's scan code once read
    bool served = false;   // FINDFIRST has been asked for it
};

// A listing announced by plan_listing: its folders are read once, at the first FINDFIRST of
// its patterns, and only the first room entries of its delivery order are kept.
struct Plan {
    std::vector<Batched> patterns; // in the order of asking, their index the rank
    std::uint16_t attr = 0;        // the mask of every pattern
    FirstNames kept{0, 0};         // the first matches by pattern, then name
    bool read = false;             // its folders have been read
};

// Scans every folder of the plan once, for all the patterns that look in it.
void read_plan(Plan &p) {
    p.read = true;
    for (std::size_t i = 0; i < p.patterns.size(); ++i) {
        const std::string &folder = p.patterns[i].folder;
        const auto same = [&folder](const Batched &w) { return w.folder == folder; };
        if (std::any_of(p.patterns.begin(), p.patterns.begin() + static_cast<long>(i), same))
            continue;
        std::vector<std::size_t> ranks;
        std::vector<std::string_view> wilds;
        for (std::size_t k = i; k < p.patterns.size(); ++k)
            if (same(p.patterns[k])) {
                ranks.push_back(k);
                wilds.push_back(p.patterns[k].wild);
            }
        const int code =
            scan_folder(folder, wilds, p.attr,
                        [&p, &ranks](std::size_t k, std::string_view name, std::uint8_t attr) {
                            p.kept.offer(ranks[k], name, attr);
                        });
        for (const std::size_t k : ranks)
            p.patterns[k].code = code;
    }
}

// The matches of a pattern searched on its own, all of them.
int scan_alone(std::string_view pattern, std::uint16_t attr, std::vector<NamedEntry> &found) {
    FirstNames all(1, SIZE_MAX);
    const std::string_view wild = last_component(pattern);
    const int code = scan_folder(
        folder_part(pattern), {&wild, 1}, attr,
        [&all](std::size_t, std::string_view name, std::uint8_t a) { all.offer(0, name, a); });
    found = all.take(0);
    return code;
}

class PosixSource final : public DirSource {
  public:
    void plan(std::span<const std::string> patterns, std::uint16_t attr, int room) override {
        plan_ = Plan{};
        for (const std::string &p : patterns)
            plan_.patterns.push_back({p, folder_part(p), std::string(last_component(p))});
        plan_.attr = attr;
        plan_.kept = FirstNames(plan_.patterns.size(), static_cast<std::size_t>(std::max(room, 0)));
    }

    int first(std::string_view pattern, std::uint16_t attr, SEARCHREC &r) override {
        if (pattern.empty()) return dos::path_not_found;
        stamp(r, 0);
        if ((attr & ~READONLY & ~ARCHIVE) == VOLUMEID)
            return dos::no_more_files; // Linux keeps no labels
        Search s;
        const int code = find(pattern, attr, s.entries);
        if (code != dos::found) return code;
        // Nothing matched, or a batched pattern's matches all lie beyond the room.
        if (s.entries.empty()) return dos::no_more_files;
        const std::uint32_t id = ++last_id_;
        searches_[id] = std::move(s);
        stamp(r, id);
        return next(r);
    }

    int next(SEARCHREC &r) override {
        std::uint32_t id = 0;
        std::memcpy(&id, r.FILL.data(), sizeof id);
        const auto it = searches_.find(id);
        if (it == searches_.end()) return dos::no_more_files;
        Search &s = it->second;
        if (s.next >= s.entries.size()) {
            searches_.erase(it);
            return dos::no_more_files;
        }
        const NamedEntry &e = s.entries[s.next++];
        r.NAME = STRING(e.name);
        r.ATTR = e.attr;
        return dos::found;
    }

  private:
    static void stamp(SEARCHREC &r, std::uint32_t id) {
        r.FILL.fill(0);
        std::memcpy(r.FILL.data(), &id, sizeof id);
    }

    // The matches of pattern in name order, and the code of its folder: from the batched
    // listing for a batched pattern not yet served, else from a scan of its own.
    int find(std::string_view pattern, std::uint16_t attr, std::vector<NamedEntry> &found) {
        const auto it =
            std::find_if(plan_.patterns.begin(), plan_.patterns.end(),
                         [pattern](const Batched &w) { return !w.served && w.pattern == pattern; });
        if (attr != plan_.attr || it == plan_.patterns.end())
            return scan_alone(pattern, attr, found);
        if (!plan_.read) read_plan(plan_);
        it->served = true;
        const int code = it->code;
        found = plan_.kept.take(static_cast<std::size_t>(it - plan_.patterns.begin()));
        if (std::all_of(plan_.patterns.begin(), plan_.patterns.end(),
                        [](const Batched &w) { return w.served; }))
            plan_ = Plan{};
        return code;
    }

    Plan plan_;                                // the listing announced, until all is served
    std::map<std::uint32_t, Search> searches_; // searches still delivering, by id in FILL
    std::uint32_t last_id_ = 0;                // id of the newest search; 0 is no search
};

} // namespace

DirSource &file_system_source() {
    static PosixSource source;
    return source;
}

} // namespace host
