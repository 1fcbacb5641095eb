#include "host/posix/posixdir.h"

#include "host/base/doscodes.h"
#include "host/base/doserrno.h"
#include "host/base/pathparts.h"
#include "host/base/wildmatch.h"
#include "host/posix/fexpand.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace host {

namespace {

struct Entry {
    std::string name;
    std::uint8_t attr;
};

bool by_name(const Entry &a, const Entry &b) {
    return a.name < b.name;
}

struct Search {
    std::vector<Entry> entries; // what matched, in name order
    std::size_t next = 0;       // the entry the next call delivers
};

// One pattern of a listing: where it looks, what it matches and what it found.
struct Wanted {
    std::string pattern;     // as FINDFIRST is asked for it
    std::string folder;      // its directory part
    std::string wild;        // its last component
    int code = dos::found;   // FINDFIRST's code once the folder is read: 0, 18 or an error
    std::vector<Entry> kept; // matches within the room; a heap by name once the room is full
    bool served = false;     // FINDFIRST has been asked for it
};

// A listing announced by plan_listing, or one search on its own.
struct Listing {
    std::vector<Wanted> patterns; // in the order of asking
    std::uint16_t attr = 0;       // the mask of every pattern
    std::size_t room = 0;         // most entries kept over all patterns
    std::size_t kept = 0;         // entries kept now over all patterns
    bool full = false;            // the room has been full: the matches are heaps
    bool read = false;            // its folders have been read
};

Wanted make_wanted(std::string_view pattern) {
    Wanted w;
    w.pattern = pattern;
    w.folder = folder_part(pattern);
    w.wild = last_component(pattern);
    return w;
}

// Opens a folder for reading however long its name: a name longer than the system takes
// whole is opened a stretch of components at a time. The current folder is read as itself:
// its name may lead elsewhere by now (a file system mounted over it) or through a folder the
// user may not search, while the pages and the report are written right here. Null with
// errno on failure.
DIR *open_folder(const std::string &folder) {
    if (folder == current_folder()) return ::opendir(".");
    if (folder.size() < PATH_MAX) return ::opendir(folder.c_str());
    int at = AT_FDCWD;
    std::string_view rest(folder);
    while (rest.size() >= PATH_MAX) {
        const auto cut = rest.rfind('/', PATH_MAX - 1);
        const int next = cut == std::string_view::npos || cut == 0
                             ? -1
                             : ::openat(at, std::string(rest.substr(0, cut)).c_str(),
                                        O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int err = cut == std::string_view::npos || cut == 0 ? ENAMETOOLONG : errno;
        if (at != AT_FDCWD) ::close(at);
        if (next < 0) {
            errno = err;
            return nullptr;
        }
        at = next;
        rest.remove_prefix(cut + 1);
    }
    const int fd = ::openat(at, std::string(rest).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int err = errno;
    ::close(at);
    DIR *d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (fd >= 0 && d == nullptr) {
        err = errno;
        ::close(fd);
    }
    errno = err;
    return d;
}

// The attribute byte of an entry from its name and the type the folder records; a link is
// followed, and an entry of unknown type examined. None when the entry cannot be examined.
std::optional<std::uint8_t> attributes(int dirfd, const dirent &e) {
    unsigned type = e.d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(dirfd, e.d_name, &st, 0) != 0) return std::nullopt;
        type = IFTODT(st.st_mode);
    }
    std::uint8_t a = e.d_name[0] == '.' ? HIDDEN : 0;
    a |= type == DT_DIR ? DIRECTORY : type == DT_REG ? ARCHIVE : SYSFILE;
    return a;
}

// Adds a match of pattern k while keeping only the first room entries of the listing's
// delivery order, whose last one is the greatest name of the last pattern that keeps any.
// Until the room is full the matches are only gathered.
void keep(Listing &l, std::size_t k, std::string_view name, std::uint8_t attr) {
    if (l.kept == l.room) {
        if (!l.full) {
            for (Wanted &w : l.patterns)
                std::make_heap(w.kept.begin(), w.kept.end(), by_name);
            l.full = true;
        }
        std::size_t last = l.patterns.size(); // one past the last pattern that keeps any
        while (last > 0 && l.patterns[last - 1].kept.empty())
            --last;
        if (last == 0 || k + 1 > last) return;
        std::vector<Entry> &tail = l.patterns[last - 1].kept;
        if (k + 1 == last && name >= std::string_view(tail.front().name)) return;
        std::pop_heap(tail.begin(), tail.end(), by_name);
        tail.pop_back();
        --l.kept;
    }
    std::vector<Entry> &found = l.patterns[k].kept;
    found.push_back({std::string(name), attr});
    if (l.full) std::push_heap(found.begin(), found.end(), by_name);
    ++l.kept;
}

// Reads one folder for the patterns here (indices into l.patterns); 0, or the code of a
// folder that cannot be opened or read.
int read_folder(Listing &l, const std::string &folder, const std::vector<std::size_t> &here) {
    DIR *d = open_folder(folder);
    if (d == nullptr) return dos_code(errno, IoOp::opendir, true);
    int code = dos::found;
    for (;;) {
        errno = 0;
        const dirent *e = ::readdir(d);
        if (e == nullptr) {
            if (errno != 0) code = dos::drive_not_ready;
            break;
        }
        const std::string_view name(e->d_name);
        if (name == "." || name == "..") continue;
        std::optional<std::uint8_t> attr; // judged at the first pattern that it matches
        for (const std::size_t k : here) {
            if (!wild_match(l.patterns[k].wild, name)) continue;
            if (!attr) attr = attributes(::dirfd(d), *e);
            if (!attr || (*attr & ~(l.attr | READONLY | ARCHIVE)) != 0) break;
            keep(l, k, name, *attr);
        }
    }
    ::closedir(d);
    return code;
}

// Reads every folder of the listing once, with all the patterns that look in it.
void read_listing(Listing &l) {
    l.read = true;
    for (std::size_t i = 0; i < l.patterns.size(); ++i) {
        const std::string &folder = l.patterns[i].folder;
        const auto same = [&folder](const Wanted &w) { return w.folder == folder; };
        if (std::any_of(l.patterns.begin(), l.patterns.begin() + static_cast<long>(i), same))
            continue;
        std::vector<std::size_t> here;
        for (std::size_t k = i; k < l.patterns.size(); ++k)
            if (same(l.patterns[k])) here.push_back(k);
        const int code = read_folder(l, folder, here);
        for (const std::size_t k : here)
            l.patterns[k].code = code;
    }
    for (Wanted &w : l.patterns) {
        std::sort(w.kept.begin(), w.kept.end(), by_name);
        if (w.code == dos::found && w.kept.empty()) w.code = dos::no_more_files;
    }
}

class PosixSource final : public DirSource {
  public:
    void plan(std::span<const std::string> patterns, std::uint16_t attr, int room) override {
        planned_ = Listing{};
        for (const std::string &p : patterns)
            planned_.patterns.push_back(make_wanted(p));
        planned_.attr = attr;
        planned_.room = static_cast<std::size_t>(std::max(room, 0));
    }

    int first(std::string_view pattern, std::uint16_t attr, SEARCHREC &r) override {
        if (pattern.empty()) return dos::path_not_found;
        stamp(r, 0);
        if ((attr & ~READONLY & ~ARCHIVE) == VOLUMEID)
            return dos::no_more_files; // Linux keeps no labels

        Listing single;
        Wanted *w = planned(pattern, attr);
        if (w == nullptr) {
            single.patterns.push_back(make_wanted(pattern));
            single.attr = attr;
            single.room = SIZE_MAX;
            read_listing(single);
            w = &single.patterns.front();
        } else if (!planned_.read) {
            read_listing(planned_);
        }
        w->served = true;
        const int code = w->code;
        Search s{std::move(w->kept), 0};
        if (std::all_of(planned_.patterns.begin(), planned_.patterns.end(),
                        [](const Wanted &p) { return p.served; }))
            planned_ = Listing{};
        if (code != 0) return code;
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
        const Entry &e = s.entries[s.next++];
        r.NAME = STRING(e.name);
        r.ATTR = e.attr;
        r.SIZE = 0;
        r.TIME = 0;
        return dos::found;
    }

  private:
    static void stamp(SEARCHREC &r, std::uint32_t id) {
        r.FILL.fill(0);
        std::memcpy(r.FILL.data(), &id, sizeof id);
    }

    // The planned pattern that FINDFIRST asks for now, if it is one not yet served.
    Wanted *planned(std::string_view pattern, std::uint16_t attr) {
        if (attr != planned_.attr) return nullptr;
        const auto it =
            std::find_if(planned_.patterns.begin(), planned_.patterns.end(),
                         [pattern](const Wanted &w) { return !w.served && w.pattern == pattern; });
        return it == planned_.patterns.end() ? nullptr : &*it;
    }

    Listing planned_;                          // the listing announced, until all is served
    std::map<std::uint32_t, Search> searches_; // searches still delivering, by id in FILL
    std::uint32_t last_id_ = 0;                // id of the newest search; 0 is no search
};

} // namespace

DirSource &file_system_source() {
    static PosixSource source;
    return source;
}

} // namespace host
