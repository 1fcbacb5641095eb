#include "host/posix/linkrule.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace host {

namespace {

// Opens and swaps of a name that keeps changing from file to link and back are given up
// after this many walks.
constexpr int max_walks = 8;

// The refusal of the file of status st in the folder open as folder, for reading or writing.
// The folder is looked at only for a file that the rules might refuse there.
Refusal refusal_of(int folder, const struct stat &st, bool for_writing) {
    if (refusal_in(st, for_writing, true, true) == Refusal::none) return Refusal::none;
    bool sticky = false;
    const bool shared = shared_folder(folder, &sticky);
    return refusal_in(st, for_writing, shared, sticky);
}

RuleOpen refused_open(Refusal why) {
    RuleOpen r;
    r.refused = why;
    return r;
}

} // namespace

Refusal refusal_in(const struct stat &st, bool for_writing, bool shared, bool sticky) {
    if (S_ISDIR(st.st_mode) || !shared) return Refusal::none;
    if (st.st_nlink > 1) return Refusal::hard_links;
    static const uid_t user = ::geteuid();
    return for_writing && sticky && st.st_uid != user ? Refusal::foreign_file : Refusal::none;
}

RuleOpen open_by_rule(const std::string &name, int flags, LastLink last) {
    int err = ELOOP;
    Walked w = walk_name(AT_FDCWD, name, false);
    for (int walks = 0; walks < max_walks; ++walks) {
        if (w.refused != Refusal::none) return refused_open(w.refused);
        if (w.err != 0) {
            RuleOpen r;
            r.err = w.err;
            return r;
        }
        const int fd = ::openat(w.folder.get(), w.last.c_str(), flags | O_NOFOLLOW);
        if (fd < 0) {
            err = errno;
            // The last component is a link (or became one since it was looked at): judged and
            // followed before anything is opened.
            if (err == ELOOP) {
                w = walk_on(std::move(w), last);
                continue;
            }
            break;
        }
        RuleOpen r;
        if (::fstat(fd, &r.st) != 0) {
            err = errno;
            ::close(fd);
            break;
        }
        if (const Refusal why = refusal_of(w.folder.get(), r.st, (flags & O_ACCMODE) != O_RDONLY);
            why != Refusal::none) {
            ::close(fd);
            return refused_open(why);
        }
        r.fd = fd;
        r.folder = std::move(w.folder);
        r.last = std::move(w.last);
        return r;
    }
    RuleOpen r;
    r.err = err;
    return r;
}

Walked target_by_rule(const std::string &name, bool follow_last) {
    Walked t =
        walk_on(walk_name(AT_FDCWD, name, false), follow_last ? LastLink::beneath : LastLink::kept);
    t = walk_on(std::move(t), LastLink::kept); // a link that names a folder itself ends at its "."
    if (t.err != 0 || t.refused != Refusal::none || !t.exists) return t;
    if (const Refusal why = refusal_of(t.folder.get(), t.st, true); why != Refusal::none) {
        t.folder = OwnedFd();
        t.refused = why;
    }
    return t;
}

Refusal rule_refusal(const std::string &name, bool for_writing) {
    if (for_writing) return target_by_rule(name, true).refused;
    const Walked w = walk_on(walk_name(AT_FDCWD, name, false), LastLink::beneath);
    if (w.refused != Refusal::none || w.err != 0 || !w.exists) return w.refused;
    return refusal_of(w.folder.get(), w.st, false);
}

} // namespace host
