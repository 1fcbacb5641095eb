// The caption file as one snapshot of its bytes: the check and the pages read the same file,
// even when an editor saves a new one between their reads.
#pragma once

#include "host/base/filestore.h"

#include <cstddef>
#include <string>

namespace web {

/// A store of text files that serves the file of one name from the bytes its first open
/// read, and every other name from the file system. It routes the text files back to the
/// file system when destroyed, and must outlive the text files it served.
class CaptionSnapshot final : public host::FileStore {
  public:
    CaptionSnapshot() = default;
    ~CaptionSnapshot();
    /// Routes the text files to this store (host::use_file_store), which serves name from a
    /// snapshot once it is first opened for reading. No error.
    void serve(std::string name);
    CaptionSnapshot(const CaptionSnapshot &) = delete;
    CaptionSnapshot &operator=(const CaptionSnapshot &) = delete;

    /// At the first open of the name, opens the file and reads it whole, keeping its bytes and
    /// the failure that ended the read, if any; then, as at every later open, serves them from
    /// the start. The open's failure is the file system's.
    host::FileOutcome open_input(const std::string &name, host::FileHandle &h) override;
    /// As the file system's.
    host::FileOutcome open_output(const std::string &name, host::FileHandle &h) override;
    /// As the file system's.
    host::FileOutcome create_new(const std::string &name, host::FileHandle &h) override;
    /// The snapshot's next bytes, then the failure its read met, for its handle; else as the
    /// file system's.
    host::FileOutcome read(host::FileHandle &h, std::span<char> into, std::size_t &got) override;
    /// As the file system's.
    host::FileOutcome write(host::FileHandle &h, std::string_view bytes) override;
    /// As the file system's; nothing for the snapshot's handle.
    host::FileOutcome commit(host::FileHandle &h) override;
    /// As the file system's; nothing for the snapshot's handle.
    host::FileOutcome close(host::FileHandle &h) override;
    /// As the file system's.
    host::FileOutcome erase(const std::string &name) override;
    /// As the file system's, with the file the snapshot was read from for its handle.
    host::WriteTarget look_for_writing(const std::string &name,
                                       std::span<const host::OpenFile> open) override;

  private:
    /// The number of the snapshot's handles: no descriptor has it.
    static constexpr int snapshot_number = -2;
    std::string name_;      // the name served from the snapshot
    bool taken_ = false;    // the snapshot was read
    host::FileHandle file_; // the file it was read from, open until the end
    std::string bytes_;     // what the read gave
    int failure_ = 0;       // the DOS error number that ended the read, 0 at its end
    std::string reason_;    // that failure's reason
    std::size_t at_ = 0;    // where the next read of the snapshot starts
};

} // namespace web
