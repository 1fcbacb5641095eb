// The pool of workers that make the web copies: one thread per processor that the program
// may run on, as many as memory holds, each taking the next picture until none is left or
// one of them meets a fault that stops the album.
#pragma once

#include <cstddef>
#include <functional>

namespace web {

/// How many workers run tasks: one per processor, no more than tasks, and no more than half
/// of the available memory holds when each worker takes per_worker bytes (no memory bound
/// when available or per_worker is 0); at least 1 when there is a task. No error.
std::size_t worker_count(std::size_t processors, std::size_t tasks, long long per_worker,
                         long long available);

/// Runs work(k) for k from 0 to count - 1 on workers threads (at least 1), each taking the
/// next k; once a call returns false no further one is started. Calls done(k) on the
/// calling thread in the order the calls end, for the progress line, and at_exit on each
/// worker thread as it ends. Returns once every worker has ended. work must not throw.
void run_workers(std::size_t count, std::size_t workers,
                 const std::function<bool(std::size_t)> &work,
                 const std::function<void(std::size_t)> &done,
                 const std::function<void()> &at_exit);

} // namespace web
