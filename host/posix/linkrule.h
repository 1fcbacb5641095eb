// Following a symbolic link only when it belongs to the user who runs the program: the rule
// the kernel applies in sticky folders, applied in every folder, so that a link planted by
// another user who may write in a shared folder never leads the program to a file of that
// user's choosing.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace host {

/// The outcome of an open under the link rule.
struct RuleOpen {
    int fd;       // the descriptor, or -1
    int err;      // errno of a failed open; 0 when fd is valid or the link was refused
    bool refused; // the name is a link of another user, or was swapped while it was opened
};

/// True when name is a symbolic link that belongs to another user than the one running the
/// program. No error.
bool foreign_link(std::string_view name);

/// Opens name as open(2) does with flags and mode, but a link as the last component is
/// followed only when it belongs to the user, and what is opened is checked to be the file
/// that link names; O_TRUNC then applies only after that check. Leaves no error pending.
RuleOpen open_by_link_rule(const std::string &name, int flags, mode_t mode);

} // namespace host
