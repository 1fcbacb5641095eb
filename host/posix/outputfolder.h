// The folder a web album is written into and its one subfolder, each held open as a
// descriptor: every write, look and removal in them is made from those descriptors with a
// plain name, so that another user who can write the folder cannot swap a link in under the
// program. Every file is written whole under a temporary name and renamed when complete, so
// that a reader never meets half a file and a failure leaves no temporary file behind.
#pragma once

#include "host/posix/filestamp.h"
#include "host/posix/pathwalk.h"

#include <string>
#include <string_view>
#include <utility>

namespace host {

/// What a copy took from its source.
struct Copied {
    long long bytes = 0;      ///< bytes read and written
    bool read_failed = false; ///< the failure was the source's, not the copy's
};

/// A folder held open for writing files into it, with one subfolder held open beside it. A
/// file's name is a plain name in the folder, or the subfolder's name, "/" and a plain name
/// in it; any other name (another "/", "." or "..") is EINVAL.
class OutputFolder {
  public:
    /// What open returns for a link of another user on the way.
    static constexpr int refused = -1;
    /// What hold_subfolder and read_file return for what another user owns.
    static constexpr int foreign = -2;
    /// What hold_subfolder returns for a link.
    static constexpr int linked = -3;
    /// What read_file returns for a file that has other names (hard links).
    static constexpr int other_names = -4;
    /// Makes the folder path (mode 0777 less the umask) when it is missing and opens it; its
    /// name is walked under the rules of a shared folder, so that a link of another user on
    /// the way is not followed. Returns 0, refused for such a link, or the errno that stopped
    /// it.
    int open(const std::string &path);
    /// Makes the folder name inside this one (mode 0777 less the umask) unless it is there,
    /// and holds it open without following a link: it must be the running user's. Returns 0,
    /// linked for a link, foreign for another user's folder, or errno (ENOTDIR for anything
    /// else that bears the name).
    int hold_subfolder(const std::string &name);
    /// Writes bytes as the file name in whole (replace_whole): into a new file beside it,
    /// which then takes the modification time *mtime unless mtime is null and is given the
    /// name, replacing whatever bore it (a link itself, never what it names); on any failure,
    /// and when the program is ended by a signal, the new file is removed and name is left as
    /// it was. Returns 0 or the errno of the failed step. Safe from several threads.
    int write_file(const std::string &name, std::string_view bytes, const FileTime *mtime) const;
    /// Copies at most size bytes of the file open as from (read from its start, never whole
    /// in memory) as the file name, whole as write_file writes; copied says what was copied
    /// and whether a failure was the source's. Returns 0 or the errno of the failed read or
    /// write. Safe from several threads.
    int copy_file(const std::string &name, int from, long long size, const FileTime *mtime,
                  Copied &copied) const;
    /// The stamp of the regular file name, not following a link; false when there is
    /// no such regular file. No error.
    bool stamp(const std::string &name, FileStamp &out) const;
    /// Reads the regular file name whole into bytes, not following a link and never waiting
    /// on a pipe. Returns 0; foreign for a file of another user, other_names for one that has
    /// other names (hard links), neither read; or errno (ELOOP for a link, EISDIR, EINVAL for
    /// another kind of file).
    int read_file(const std::string &name, std::string &bytes) const;
    /// True when the regular file name, one read_file would read, holds bytes exactly: told
    /// by its size alone when that differs, else read and compared a buffer at a time. No
    /// error: a file that cannot be read does not hold them.
    bool holds(const std::string &name, std::string_view bytes) const;
    /// Removes the file name (a link itself, never what it names). Returns 0 or errno; a
    /// file already gone is no failure.
    int remove(const std::string &name) const;
    /// True when the held folder that name is in holds an entry of exactly its spelling, byte
    /// for byte (has_exact_entry): on a folder blind to case a name also reaches a file whose
    /// name differs in case alone. No error.
    bool has_exact_entry(const std::string &name) const;
    /// Removes from the folder and the held subfolder the temporary files that runs no longer
    /// running left there (sweep_temporaries). Best effort, no error.
    void sweep_temporaries() const;
    /// The folder's descriptor, for a lock on it (lock_folder). No error.
    int descriptor() const { return dir_.get(); }

  private:
    /// The held folder a file's name is in and its plain name there; a folder of -1 for a
    /// name of neither. No error.
    std::pair<int, std::string> place(const std::string &name) const;

    OwnedFd dir_;          // the folder, open once open succeeded
    OwnedFd sub_;          // the subfolder, open once hold_subfolder succeeded
    std::string sub_name_; // the subfolder's name
};

} // namespace host
