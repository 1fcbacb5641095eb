// The rules by which the program reaches a file in a folder that other users may write, or
// that came from someone else: a symbolic link on the way is followed only when it belongs
// to the user who runs the program (or to root), at any depth; in a folder others may write,
// a file or link with other names (hard links) is neither read nor written, and in a sticky
// one another user's file is not replaced, as the kernel's protected_regular would have it
// where it is on. A text file's name that is a link (a page, the report, the caption file)
// is followed only beneath the folder it was found in: a folder unpacked from a tar or zip
// file, or cloned, holds the sender's links as the user's own.
#pragma once

#include "host/base/filestore.h"
#include "host/posix/pathwalk.h"

#include <string>
#include <sys/stat.h>

namespace host {

/// The outcome of an open under the rules.
struct RuleOpen {
    int fd = -1;                     // the descriptor, or -1
    int err = 0;                     // errno of a failed open; 0 when fd is valid or refused
    Refusal refused = Refusal::none; // why the rules refused it
    struct stat st {};               // the opened file's status, when fd is valid
    OwnedFd folder;                  // the folder that holds it (O_PATH), when fd is valid
    std::string last;                // its name in that folder
};

/// Why the rules refuse the file of status st, for reading (for_writing false) or to be
/// replaced, in a folder that others may write (shared) and is sticky or not: other names in a
/// shared folder, another user's file in a sticky one; none when they do not. No error.
Refusal refusal_in(const struct stat &st, bool for_writing, bool shared, bool sticky);

/// Opens name with flags (O_RDONLY and what else the caller wants; O_NOFOLLOW is added) under
/// the rules: the name is walked by walk_name, links followed, and its last component opened
/// without following, walked on as last says should it be or have become a link since it
/// was looked at (a picture may be a link anywhere, a text file's is followed beneath). No
/// error is left pending.
RuleOpen open_by_rule(const std::string &name, int flags, LastLink last = LastLink::followed);

/// Where name leads for writing under the rules, and what is there (exists and st, the last
/// component not followed): walked as open_by_rule walks a text file's name, a link as the
/// last component followed (beneath its folder) only with follow_last, and refused, in a
/// folder others may write, when an existing file there has other names, and in a sticky
/// folder when it belongs to another user. No error is left pending.
Walked target_by_rule(const std::string &name, bool follow_last);

/// Why the rules would refuse to read the text file name (for_writing false) or to replace
/// it (true); none when they would not, also when the name cannot be reached at all. No
/// error.
Refusal rule_refusal(const std::string &name, bool for_writing);

} // namespace host
