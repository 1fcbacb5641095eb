// The untyped file of the existence test: opened for reading and writing, never read.
#pragma once

#include "host/shortstr.h"

#include <string_view>

namespace host {

/// An untyped file variable.
struct UNTYPEDFILE {
    STRING NAME; // the bound name
    int FD = -1; // descriptor while open, else -1
    UNTYPEDFILE() = default;
    UNTYPEDFILE(const UNTYPEDFILE &) = delete;
    UNTYPEDFILE &operator=(const UNTYPEDFILE &) = delete;
    ~UNTYPEDFILE();
};

/// Binds f to name; opens nothing. No error.
void ASSIGN(UNTYPEDFILE &f, std::string_view name);

/// Opens an existing file for reading and writing without creating or changing it.
/// Leaves 2 or 3 (missing), 4, or 5 (a directory, or no write permission even for root).
void RESET(UNTYPEDFILE &f);

/// Closes f when open. No error.
void CLOSE(UNTYPEDFILE &f);

} // namespace host
