/*
 * Answers wildcard searches from a snapshot of one folder. FIRST splits the pattern into folder
 * and mask, reads the folder to its end, and files the sorted matches under a new id, which it
 * stamps into the caller's record. NEXT finds the list again by that id and delivers one entry a
 * call; FIRST ends by calling it, so the first entry takes the same path. Changes to the folder
 * after FIRST do not reach a running search.
 */
#include "host/posixdir.h"

#include "host/pathinfo.h"
#include "host/wildmatch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace host {

namespace {

// The attribute byte of an entry from its name and mode bits.
std::uint8_t ATTRIBUTES(std::string_view name, unsigned mode, bool readonly) {
    // Exactly one of DIRECTORY, ARCHIVE and SYSFILE is set; READONLY and HIDDEN come on top.
    std::uint8_t a = 0;
    if (readonly) a |= READONLY;
    if (!name.empty() && name.front() == '.') a |= HIDDEN;
    if (S_ISDIR(mode))
        a |= DIRECTORY;
    else if (S_ISREG(mode))
        a |= ARCHIVE;
    else
        a |= SYSFILE;
    return a;
}

struct ENTRY {
    std::string NAME;
    std::uint8_t ATTR;
    std::int32_t SIZE;
};

struct SEARCH {
    std::vector<ENTRY> ENTRIES; // what matched, in name order
    std::size_t NEXT = 0;       // the entry the next call delivers
};

class POSIXSOURCE final : public DIRSOURCE {
  public:
    int FIRST(std::string_view pattern, std::uint16_t attr, SEARCHREC &r) override {
        std::string full(pattern);
        std::replace(full.begin(), full.end(), '\\', '/');
        if (full.empty()) return 3;
        const auto slash = full.find_last_of('/');
        std::string dir = slash == std::string::npos ? "." : full.substr(0, slash);
        if (dir.empty()) dir.assign(1, '/');
        const std::string wild = slash == std::string::npos ? full : full.substr(slash + 1);
        STAMP(r, 0);
        if ((attr & ~READONLY & ~ARCHIVE) == VOLUMEID) return 18; // Linux keeps no labels

        DIR *d = ::opendir(dir.c_str());
        if (d == nullptr) return OPENCODE(errno);
        SEARCH s;
        int code = 0;
        for (;;) {
            // readdir returns null both at the end and on failure, and only errno tells them
            // apart, so a value left by the calls below must be cleared first.
            errno = 0;
            const dirent *e = ::readdir(d);
            if (e == nullptr) {
                if (errno != 0) code = 152;
                break;
            }
            const std::string_view name(e->d_name);
            if (name == "." || name == ".." || !WILDMATCH(wild, name)) continue;
            struct stat st {};
            // Flags 0 follow a link, so a link to a folder counts as a folder.
            if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0) continue;
            const std::uint8_t a =
                ATTRIBUTES(name, st.st_mode, READONLYAT(::dirfd(d), e->d_name, st));
            // HIDDEN, DIRECTORY and SYSFILE entries need their bit in attr; READONLY and ARCHIVE
            // never exclude. With attr 0, ".b.gif" is dropped for HIDDEN and "a.gif" stays.
            if ((a & ~(attr | READONLY | ARCHIVE)) != 0) continue;
            // SIZE has 32 bits: a larger file is reported as INT32_MAX rather than wrapping to a
            // negative number.
            const auto size = S_ISDIR(st.st_mode) ? 0 : std::min<off_t>(st.st_size, INT32_MAX);
            s.ENTRIES.push_back({std::string(name), a, static_cast<std::int32_t>(size)});
        }
        ::closedir(d);
        if (code != 0) return code;
        std::sort(s.ENTRIES.begin(), s.ENTRIES.end(),
                  [](const ENTRY &a, const ENTRY &b) { return a.NAME < b.NAME; });
        if (s.ENTRIES.empty()) return 18;
        const std::uint32_t id = ++LASTID;
        SEARCHES[id] = std::move(s);
        STAMP(r, id);
        return NEXT(r);
    }

    int NEXT(SEARCHREC &r) override {
        std::uint32_t id = 0;
        std::memcpy(&id, r.FILL.data(), sizeof id);
        const auto it = SEARCHES.find(id);
        if (it == SEARCHES.end()) return 18;
        SEARCH &s = it->second;
        if (s.NEXT >= s.ENTRIES.size()) {
            // The call after the last entry drops the list; further calls then find no such id and
            // give 18 too.
            SEARCHES.erase(it);
            return 18;
        }
        const ENTRY &e = s.ENTRIES[s.NEXT++];
        r.NAME = STRING(e.NAME);
        r.ATTR = e.ATTR;
        r.SIZE = e.SIZE;
        r.TIME = 0;
        return 0;
    }

  private:
    static void STAMP(SEARCHREC &r, std::uint32_t id) {
        r.FILL.fill(0);
        std::memcpy(r.FILL.data(), &id, sizeof id);
    }

    static int OPENCODE(int err) {
        switch (err) {
        case EACCES:
        case EPERM:
            return 5;
        case EMFILE:
        case ENFILE:
            return 4;
        case EIO:
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return 152;
        // ENOENT and ENOTDIR both land here.
        default:
            return 3;
        }
    }

    std::map<std::uint32_t, SEARCH> SEARCHES; // searches still delivering, by id in FILL
    std::uint32_t LASTID = 0;                 // id of the newest search; 0 is no search
};

} // namespace

DIRSOURCE &FILESYSTEMSOURCE() {
    static POSIXSOURCE source;
    return source;
}

} // namespace host
