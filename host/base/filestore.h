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

/// Why an open was refused although the system would have allowed it: in a folder that
/// other users may write, what they planted must not lead the program to their choice of
/// file, and a link found in a folder must not lead the program out of it.
enum class Refusal {
    none,         // not refused
    foreign_link, // a symbolic link on the way belongs to another user (nor to root)
    hard_links,   // in a folder others may write, the file, or a link on the way, has other
                  // names (hard links)
    foreign_file, // in a sticky folder, the file to be replaced belongs to another user
    leaves_folder // a link found in a folder leads out of it (a folder received from others)
};

/// The words of a refusal, in the two places the program says it.
struct RefusalWords {
    std::string_view said;  // what the name is said to be after it in the run's stop line
                            // ("is a link of another user")
    std::string_view named; // what the name is called in a complaint ("a link of another user")
};

/// The words of why; both empty for none. No error.
constexpr RefusalWords refusal_words(Refusal why) {
    switch (why) {
    case Refusal::foreign_link:
        return {"is a link of another user", "a link of another user"};
    case Refusal::hard_links:
        return {"has other names (hard links)", "a file with other names (hard links)"};
    case Refusal::foreign_file:
        return {"belongs to another user", "a file of another user"};
    case Refusal::leaves_folder:
        return {"is a link that leads out of the folder", "a link that leads out of the folder"};
    case Refusal::none:
        break;
    }
    return {};
}

/// How a store's operation ended.
struct FileOutcome {
    int code = 0;                    // 0 when it succeeded, else the DOS error number
    std::string_view reason;         // the failure's reason, as strerror words it; valid until the
                                     // store's next operation, empty on success
    Refusal refused = Refusal::none; // an open refused by the rules above opened nothing
};

/// An open file as the text file that holds it keeps it: what its store needs to reach it.
struct FileHandle {
    int number = -1;          // the store's number of the open file: on the file system, its
                              // descriptor
    bool identified = false;  // volume and serial hold the file's identity
    std::uint64_t volume = 0; // with serial, what tells the file from every other file of its
    std::uint64_t serial = 0; // store (device and inode), taken when first needed
    int replacement = -1;     // a file that takes its name only when committed: its
                              // store's number for it, -1 for a file written in place
    std::uint64_t folder_volume = 0; // with folder_serial and last, where the name led: the
    std::uint64_t folder_serial = 0; // folder that holds the file, links followed, and the
    std::string last;                // file's name in it; empty last when not known
};

/// An open file and the name it was opened as, for look_for_writing.
struct OpenFile {
    FileHandle *handle;    // the open file
    std::string_view name; // the name it was opened as
};

/// Where a name to be written leads.
struct WriteTarget {
    int open_file = -1;          // the index of the open file it denotes, -1 for none
    bool pipe_or_socket = false; // it is a pipe or socket, no file to write
};

/// What text files need of the files under them. Every operation reports its failure in its
/// outcome and leaves nothing pending. The file system's store serves the files that the
/// end of the program closes, when other static objects are gone already: it is never
/// destroyed, and no store is ever deleted through this interface.
class FileStore {
  public:
    /// Opens name for reading from its start, without waiting; fills h.
    virtual FileOutcome open_input(const std::string &name, FileHandle &h) = 0;
    /// Opens name for writing from empty, without waiting; fills h. A file that is or will be
    /// a regular file replaces name whole at commit, so that until then name keeps what it
    /// held (a store may hold the bytes until then); a device is written in place.
    virtual FileOutcome open_output(const std::string &name, FileHandle &h) = 0;
    /// Opens name for writing as open_output does, but only when no entry bears it (80 when
    /// one does, also at the commit); fills h.
    virtual FileOutcome create_new(const std::string &name, FileHandle &h) = 0;
    /// Reads at most into.size() bytes of the file open as h into into; got is how many,
    /// 0 at the end of the file or on a failure.
    virtual FileOutcome read(FileHandle &h, std::span<char> into, std::size_t &got) = 0;
    /// Writes all of bytes to the file open as h.
    virtual FileOutcome write(FileHandle &h, std::string_view bytes) = 0;
    /// Makes what was written to the file open as h the file of its name, when it was to
    /// replace it whole; nothing for a file written in place or committed already.
    virtual FileOutcome commit(FileHandle &h) = 0;
    /// Closes the file open as h, even when the outcome is a failure; a file not committed is
    /// dropped, and its name keeps what it held.
    virtual FileOutcome close(FileHandle &h) = 0;
    /// Deletes name.
    virtual FileOutcome erase(const std::string &name) = 0;
    /// What name, about to be opened for writing, leads to, from one look that the
    /// open_output of name that follows at once takes as its own: a pipe or socket, or the
    /// file of one of open (the same name, or, links followed, the same file).
    virtual WriteTarget look_for_writing(const std::string &name,
                                         std::span<const OpenFile> open) = 0;

  protected:
    ~FileStore() = default;
};

} // namespace host
