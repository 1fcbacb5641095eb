// The files under the text files: the file system, or a test double. The text files keep
// the buffering, the line rules and the pending error; a store only opens names and moves
// whole buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace host {

/// How a store's operation ended.
struct FileOutcome {
    int code = 0;            // 0 when it succeeded, else the DOS error number
    std::string_view reason; // the failure's reason, as strerror words it; valid until the
                             // store's next operation, empty on success
    bool refused = false;    // an open met a symbolic link of another user and opened nothing
};

/// An open file as the text file that holds it keeps it: what its store needs to reach it.
struct FileHandle {
    int number = -1;          // the store's number of the open file: on the file system, its
                              // descriptor
    bool identified = false;  // volume and serial hold the file's identity
    std::uint64_t volume = 0; // with serial, what tells the file from every other file of its
    std::uint64_t serial = 0; // store (device and inode), taken when first needed
};

/// What text files need of the files under them. Every operation reports its failure in its
/// outcome and leaves nothing pending. The file system's store serves the files that the
/// end of the program closes, when other static objects are gone already: it is never
/// destroyed, and no store is ever deleted through this interface.
class FileStore {
  public:
    /// Opens name for reading from its start, without waiting; fills h.
    virtual FileOutcome open_input(const std::string &name, FileHandle &h) = 0;
    /// Creates name, or truncates it, for writing, without waiting; fills h.
    virtual FileOutcome open_output(const std::string &name, FileHandle &h) = 0;
    /// Creates name for writing only when no entry bears it (80 when one does); fills h.
    virtual FileOutcome create_new(const std::string &name, FileHandle &h) = 0;
    /// Reads at most into.size() bytes of the file open as h into into; got is how many,
    /// 0 at the end of the file or on a failure.
    virtual FileOutcome read(FileHandle &h, std::span<char> into, std::size_t &got) = 0;
    /// Writes all of bytes to the file open as h.
    virtual FileOutcome write(FileHandle &h, std::string_view bytes) = 0;
    /// Closes the file open as h, even when the outcome is a failure.
    virtual FileOutcome close(FileHandle &h) = 0;
    /// Deletes name.
    virtual FileOutcome erase(const std::string &name) = 0;
    /// True when name denotes the file open as h under the name opened_as: the same name, or,
    /// links followed, the same file.
    virtual bool is_open_as(FileHandle &h, std::string_view opened_as, std::string_view name) = 0;

  protected:
    ~FileStore() = default;
};

} // namespace host
