// What the fuzz targets share: in-memory input files and a page folder in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

/// A file in memory holding the bytes, for as long as the object lives.
class MEMFILE {
  public:
    MEMFILE(const std::uint8_t *data, std::size_t size);
    ~MEMFILE();
    MEMFILE(const MEMFILE &) = delete;
    MEMFILE &operator=(const MEMFILE &) = delete;
    /// A name that opens the file.
    const std::string &NAME() const { return PATH; }

  private:
    int FD;           // the memory file
    std::string PATH; // /proc/self/fd/FD
};

/// A folder in memory (under /dev/shm) for pages, the current one while this lives; the
/// same folder every time, so that old pages are replaced rather than piled up.
class PAGEFOLDER {
  public:
    PAGEFOLDER();
    ~PAGEFOLDER();
    PAGEFOLDER(const PAGEFOLDER &) = delete;
    PAGEFOLDER &operator=(const PAGEFOLDER &) = delete;

  private:
    std::string BACK; // the current folder before, which the fuzzer's own paths start from
};

} // namespace fuzzing
