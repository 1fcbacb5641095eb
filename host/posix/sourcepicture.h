// A picture that the web album is made from, opened for reading under the rules of a shared
// folder, and the first bytes of it that tell its kind.
#pragma once

#include "host/posix/filestamp.h"
#include "host/posix/pathwalk.h"

#include <cstddef>
#include <string>

namespace host {

/// A picture opened for reading.
struct SourceFile {
    OwnedFd fd;  ///< open for reading, or none
    int err = 0; ///< errno of a failed open or look; 0 when fd is open or refused is set
    Refusal refused = Refusal::none; ///< why the rules of a shared folder refused it, unopened
    FileStamp stamp;                 ///< the file's size and time when fd is open
};

/// Opens the picture name for reading (read-only, close-on-exec, under the rules of a shared
/// folder: open_by_rule) and takes its size and time; the one place the web album opens a
/// picture. Leaves no error pending.
SourceFile open_source(const std::string &name);

/// The folder the pictures are in, the current one, as one look at it found it: whether
/// others may write it, which the rules of a shared folder ask of every picture with other
/// names (hard links). Looked at once a run, not once a picture.
class SourceFolder {
  public:
    /// Looks at the current folder, as the rules do (shared_folder). No error.
    SourceFolder();
    /// The stamp of the picture name from a single look (fstatat, not following a link),
    /// true when that look tells what open_source would: name is one plain component of a
    /// regular file, not a link, that the rules do not refuse and that the running user can
    /// read by its owner's bits. False otherwise (a link, anything else, a name with
    /// folders, a file that is not the user's): only open_source then tells. No error.
    bool look(const std::string &name, FileStamp &stamp) const;

  private:
    bool shared_; // others may write the folder
};

/// Reads at most most bytes from the start of the file open as fd into bytes, fewer when it
/// holds fewer. Returns 0 or the errno of the failed read.
int read_start(int fd, std::size_t most, std::string &bytes);

} // namespace host
