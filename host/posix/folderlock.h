// A lock on a folder held open, so that two runs never write the same folder at once.
#pragma once

#include <functional>

namespace host {

/// Takes the exclusive lock (flock) of the open folder fd, held until fd is closed: at once
/// when no other process holds it; else calls waiting once and waits until it is free.
/// Returns 0 or the errno of the failed lock.
int lock_folder(int fd, const std::function<void()> &waiting);

} // namespace host
