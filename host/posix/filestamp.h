// What tells one version of a file from another, as the web album keeps it for its pictures
// and their copies.
#pragma once

#include <sys/stat.h>

namespace host {

/// A time as the file system holds it, any value it can: seconds since the epoch (negative
/// before it) and the nanoseconds of that second.
struct FileTime {
    long long sec = 0; ///< seconds since the epoch
    long nsec = 0;     ///< 0 .. 999999999
    /// Both alike. No error.
    bool operator==(const FileTime &) const = default;
};

/// What tells one version of a file from another: where it is, its size and its times.
struct FileStamp {
    unsigned long long device = 0; ///< the file system that holds it
    unsigned long long inode = 0;  ///< its number there
    long long size = 0;            ///< bytes
    FileTime mtime;                ///< its last modification
    FileTime ctime;                ///< its last change, of its bytes or of the file itself
    /// All alike. No error.
    bool operator==(const FileStamp &) const = default;
};

/// The stamp of a file of this status. No error.
FileStamp stamp_of(const struct stat &st);

} // namespace host
