// What the machine gives the program to work with: the processors it may run on and the
// memory still free, for sizing a pool of workers.
#pragma once

#include <cstddef>

namespace host {

/// The processors the calling thread may run on (its affinity mask, as taskset sets it),
/// at least 1. No error.
std::size_t usable_processors();

/// The memory the machine can still give without swapping (MemAvailable), in bytes; 0 when
/// it cannot be known. No error.
long long available_memory();

} // namespace host
