// What the fuzz targets share: in-memory input files and a console that shows nothing.
#pragma once

#include "host/consoledev.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

/// A console whose input has ended and whose output goes nowhere.
class NULLCONSOLE final : public host::CONSOLEDEV {
  public:
    int READBYTE(int) override { return host::ENDOFINPUT; }
    int WRITEBYTES(std::string_view) override { return 0; }
    bool ISTERMINAL() const override { return false; }
    void TONE(int) override {}
    void PAUSE(int) override {}
};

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
