// The untyped file of the existence test: opened for reading and writing, never read.
#pragma once

#include "host/shortstr.h"

#include <string_view>

namespace host {

class UNTYPEDFILE;

/// The untyped file's operations. They only ever run with the error test off, inside the
/// existence test, which reads and clears what they leave pending.
namespace unchecked {

/// Opens an existing file for reading and writing without creating or changing it.
/// Leaves 2 or 3 (missing), 4, or 5 (a directory, or no write permission even for root).
void RESET(UNTYPEDFILE &f);

/// Closes f when open. No error.
void CLOSE(UNTYPEDFILE &f);

} // namespace unchecked

/// Binds f to name; opens nothing. No error.
void ASSIGN(UNTYPEDFILE &f, std::string_view name);

/// An untyped file variable: a bound name and, while open, a descriptor.
class UNTYPEDFILE {
  public:
    UNTYPEDFILE() = default;
    UNTYPEDFILE(const UNTYPEDFILE &) = delete;
    UNTYPEDFILE &operator=(const UNTYPEDFILE &) = delete;
    ~UNTYPEDFILE();

  private:
    friend void unchecked::RESET(UNTYPEDFILE &f);
    friend void unchecked::CLOSE(UNTYPEDFILE &f);
    friend void ASSIGN(UNTYPEDFILE &f, std::string_view name);

    STRING name_; // the bound name
    int fd_ = -1; // descriptor while open, else -1
};

} // namespace host
