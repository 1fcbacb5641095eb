// A test double of the files under the text files: names map to byte strings in memory.
#pragma once

#include "host/base/filestore.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// Text files in memory, routed there while this lives (text files open then must be closed
/// before it goes). A name is a plain key: no folders, links, permissions or devices, and no
/// failure but a missing name (2) and one made new that is there (80). A file keeps its bytes
/// for those who have it open when its name is erased or replaced, as on the file system.
class MemoryFiles final : public host::FileStore {
  public:
    MemoryFiles();
    ~MemoryFiles();
    MemoryFiles(const MemoryFiles &) = delete;
    MemoryFiles &operator=(const MemoryFiles &) = delete;

    /// Makes name a file that holds bytes, in place of any file of that name.
    void put(const std::string &name, std::string_view bytes);
    /// The bytes of the file name; null when there is none.
    const std::string *find(std::string_view name) const;
    /// Removes every name.
    void clear();

    host::FileOutcome open_input(const std::string &name, host::FileHandle &h) override;
    host::FileOutcome open_output(const std::string &name, host::FileHandle &h) override;
    host::FileOutcome create_new(const std::string &name, host::FileHandle &h) override;
    host::FileOutcome read(host::FileHandle &h, std::span<char> into, std::size_t &got) override;
    host::FileOutcome write(host::FileHandle &h, std::string_view bytes) override;
    host::FileOutcome commit(host::FileHandle &h) override;
    host::FileOutcome close(host::FileHandle &h) override;
    host::FileOutcome erase(const std::string &name) override;
    host::WriteTarget look_for_writing(const std::string &name,
                                       std::span<const host::OpenFile> open) override;

  private:
    using Bytes = std::shared_ptr<std::string>;

    struct Open {
        Bytes bytes;        // the file's bytes; null for a free handle number
        std::size_t at = 0; // input: the next byte to read
    };

    host::FileOutcome opened(const Bytes &bytes, host::FileHandle &h);

    std::map<std::string, Bytes, std::less<>> names_; // every file by its name
    std::vector<Open> open_;                          // the open files by handle number
};

} // namespace testing_support
