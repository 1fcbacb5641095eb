// What the fuzz targets share: in-memory input files and a page folder in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

/// A file in memory holding the bytes, for as long as the object lives.
class MemFile {
  public:
    MemFile(const std::uint8_t *data, std::size_t size);
    ~MemFile();
    MemFile(const MemFile &) = delete;
    MemFile &operator=(const MemFile &) = delete;
    /// A name that opens the file.
    const std::string &name() const { return path; }

  private:
    int fd;           // the memory file
    std::string path; // /proc/self/fd/fd
};

/// A folder in memory (under /dev/shm) for pages, the current one while this lives; the
/// same folder every time, so that old pages are replaced rather than piled up.
class PageFolder {
  public:
    PageFolder();
    ~PageFolder();
    PageFolder(const PageFolder &) = delete;
    PageFolder &operator=(const PageFolder &) = delete;

  private:
    std::string back; // the current folder before, which the fuzzer's own paths start from
};

} // namespace fuzzing
