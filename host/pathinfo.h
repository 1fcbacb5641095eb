// Questions about names in the file system that the file services share.
#pragma once

#include <string_view>
#include <sys/stat.h>

namespace host {

/// True when the name is an existing file that may not be written: no write permission bit
/// at all (DOS's read-only attribute, which binds root too) or write access refused.
bool READONLYFILE(std::string_view name);

/// The same test for the entry name of folder dirfd (AT_FDCWD for the current one) whose
/// status st has been read already; a directory is never read-only.
bool READONLYAT(int dirfd, const char *name, const struct stat &st);

/// True when the directory part of the name ("." when it has none) is an existing directory.
bool PARENTEXISTS(std::string_view name);

/// True when the two names denote one file: the same absolute name (resolved on the text,
/// however long), or the same inode.
bool SAMEFILE(std::string_view a, std::string_view b);

/// True for the status of a pipe or a socket: files whose open waits for a partner, or fails,
/// instead of giving bytes.
bool is_pipe_or_socket(const struct stat &st);

/// The same test for a name, links followed; false when the name cannot be examined. No error.
bool is_pipe_or_socket(std::string_view name);

} // namespace host
