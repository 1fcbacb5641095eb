// The folder a web album is written into, held open as a descriptor: every file in it is
// written whole under a temporary name and renamed when complete, so that a reader never
// meets half a file and a failure leaves no temporary file behind; the pictures it is made
// from are opened by the link rule.
#pragma once

#include "host/posix/pathwalk.h"

#include <string>
#include <string_view>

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

/// A picture opened for reading.
struct SourceFile {
    OwnedFd fd;           ///< open for reading, or none
    int err = 0;          ///< errno of a failed open or look; 0 when fd is open or refused is set
    bool refused = false; ///< refused by the rules of a shared folder, not opened
    FileStamp stamp;      ///< the file's size and time when fd is open
};

/// Opens the picture name for reading (read-only, close-on-exec, under the rules of a shared
/// folder: open_by_rule) and takes its size and time; the one place the web album opens a
/// picture. Leaves no error pending.
SourceFile open_source(const std::string &name);

/// Reads the rest of the open file fd into bytes. Returns 0 or the errno of the failed read.
int read_whole(int fd, std::string &bytes);

/// True when path names the current folder (by device and inode, after following links).
/// No error.
bool is_current_folder(const std::string &path);

/// A folder held open for writing files into it.
class OutputFolder {
  public:
    /// What open returns for a link of another user on the way.
    static constexpr int refused = -1;
    /// Makes the folder path (mode 0777 less the umask) when it is missing and opens it; its
    /// name is walked under the rules of a shared folder, so that a link of another user on
    /// the way is not followed. Returns 0, refused for such a link, or the errno that stopped
    /// it.
    int open(const std::string &path);
    /// Makes the folder name inside this one unless it is there already. Returns 0 or errno.
    int make_folder(const std::string &name) const;
    /// Writes bytes as the file name (relative to this folder, possibly in a subfolder) in
    /// whole (replace_whole): into a new temporary file beside it, which then takes the
    /// modification time mtime unless it is null and is renamed to name; on any failure,
    /// and when the program is ended by a signal, the temporary file is removed and name is
    /// left as it was. Returns 0 or the errno of the failed step. Safe from several threads.
    int write_file(const std::string &name, std::string_view bytes, const FileTime *mtime) const;
    /// The stamp of the regular file name, not following a link; false when there is
    /// no such regular file. No error.
    bool stamp(const std::string &name, FileStamp &out) const;
    /// Reads the regular file name whole into bytes, not following a link. Returns 0 or errno.
    int read_file(const std::string &name, std::string &bytes) const;
    /// Removes the file name (a link itself, never what it names). Returns 0 or errno; a
    /// file already gone is no failure.
    int remove(const std::string &name) const;
    /// The folder's descriptor, for a lock on it (lock_folder). No error.
    int descriptor() const { return dir_.get(); }

  private:
    OwnedFd dir_; // the folder, open once open succeeded
};

} // namespace host
