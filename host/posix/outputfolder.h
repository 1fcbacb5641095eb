// The folder a web album is written into, held open as a descriptor: every file in it is
// written whole under a temporary name and renamed when complete, so that a reader never
// meets half a file and a failure leaves no temporary file behind; the pictures it is made
// from are opened by the link rule.
#pragma once

#include <string>
#include <string_view>

namespace host {

/// A file's size in bytes and its time of last modification in nanoseconds since the epoch.
struct FileStamp {
    long long size = 0;     ///< bytes
    long long mtime_ns = 0; ///< nanoseconds since the epoch
    /// Both alike. No error.
    bool operator==(const FileStamp &) const = default;
};

/// An open descriptor, closed when it goes.
class Descriptor {
  public:
    /// Holds none.
    Descriptor() = default;
    /// Holds fd (-1 for none), to close it when it goes.
    explicit Descriptor(int fd) : fd_(fd) {}
    /// Takes over what other holds.
    Descriptor(Descriptor &&other) noexcept : fd_(other.release()) {}
    /// Closes what it holds and takes over what other holds. No error.
    Descriptor &operator=(Descriptor &&other) noexcept;
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    /// Closes what it holds; a failure of the close is passed over. No error.
    ~Descriptor();
    /// The descriptor, -1 when none is held.
    int get() const { return fd_; }
    /// Gives the descriptor up to the caller, holding none after. No error.
    int release() noexcept;

  private:
    int fd_ = -1;
};

/// A picture opened for reading.
struct SourceFile {
    Descriptor fd;        ///< open for reading, or none
    int err = 0;          ///< errno of a failed open or look; 0 when fd is open or refused is set
    bool refused = false; ///< a link of another user, not followed
    FileStamp stamp;      ///< the file's size and time when fd is open
};

/// Opens the picture name for reading (read-only, close-on-exec, a link followed only by
/// the link rule) and takes its size and time; the one place the web album opens a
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
    /// What open returns for a link of another user.
    static constexpr int refused = -1;
    /// Makes the folder path (mode 0777 less the umask) when it is missing and opens it; a
    /// link of another user is not followed. Returns 0, refused for such a link, or the
    /// errno that stopped it.
    int open(const std::string &path);
    /// Makes the folder name inside this one unless it is there already. Returns 0 or errno.
    int make_folder(const std::string &name) const;
    /// Writes bytes as the file name (relative to this folder, possibly in a subfolder) in
    /// whole: into a new temporary file beside it, which then takes the modification time
    /// mtime_ns when it is not 0 and is renamed to name; on any failure the temporary file
    /// is removed and name is left as it was. Returns 0 or the errno of the failed step.
    int write_file(const std::string &name, std::string_view bytes, long long mtime_ns) const;
    /// The size and time of the regular file name, not following a link; false when there is
    /// no such regular file. No error.
    bool stamp(const std::string &name, FileStamp &out) const;
    /// Reads the regular file name whole into bytes, not following a link. Returns 0 or errno.
    int read_file(const std::string &name, std::string &bytes) const;
    /// Removes the file name (a link itself, never what it names). Returns 0 or errno; a
    /// file already gone is no failure.
    int remove(const std::string &name) const;

  private:
    Descriptor dir_; // the folder, open once open succeeded
};

} // namespace host
