// Questions about names in the file system that the file services share.
#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace host {

/// Reads the status of name, links followed, into st; false, with errno telling why, when it
/// cannot be had (no such file, a dangling link). No error.
bool look_at(std::string_view name, struct stat &st);

/// True when there is no file by that name to read or replace: nothing is there (no such
/// name, a folder part that is no folder, a dangling link) or a folder is. Any other failure to
/// look (a folder above that may not be searched, a name too long) is left for the open to
/// report. No error.
bool absent(std::string_view name);

/// The system's reason, as strerror words it, why no file stands under name that absent
/// found absent: "No such file or directory" for a name that is not there or a dangling
/// link, "Not a directory" for a folder part that is no folder, "Is a directory" for a
/// folder. Asks the file system afresh. No error.
std::string why_absent(std::string_view name);

/// True when name, links followed, is a regular file that holds nothing. No error.
bool empty_file(std::string_view name);

/// True for the status of a file without any write permission bit, which DOS's read-only
/// attribute forbids to replace, to root too; a directory is never read-only.
bool no_write_bits(const struct stat &st);

/// True when path names the current folder (by device and inode, after following links).
/// No error.
bool is_current_folder(const std::string &path);

/// True when the directory part of the name ("." when it has none) is an existing directory.
bool parent_exists(std::string_view name);

/// True when the two names are one name once resolved on the text (".", ".." and repeated
/// separators, the current folder before a relative name), however long. No error.
bool same_name(std::string_view a, std::string_view b);

/// True when the two names denote one file: the same name (as same_name), or, links
/// followed, the same inode.
bool same_file(std::string_view a, std::string_view b);

/// True for the status of a pipe or a socket: files whose open waits for a partner, or fails,
/// instead of giving bytes.
bool is_pipe_or_socket(const struct stat &st);

/// The same test for a name, links followed; false when the name cannot be examined. No error.
bool is_pipe_or_socket(std::string_view name);

} // namespace host
