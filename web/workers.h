// The pool of workers that make the web copies: one thread per core, each taking the next
// picture until none is left or one of them meets a fault that stops the album.
#pragma once

#include <cstddef>
#include <functional>

namespace web {

/// Runs work(k) for k from 0 to count - 1 on one worker thread per core (at most count),
/// each taking the next k; once a call returns false no further one is started. Calls
/// done(k) on the calling thread in the order the calls end, for the progress line, and
/// at_exit on each worker thread as it ends. Returns once every worker has ended. work
/// must not throw.
void run_workers(std::size_t count, const std::function<bool(std::size_t)> &work,
                 const std::function<void(std::size_t)> &done,
                 const std::function<void()> &at_exit);

} // namespace web
