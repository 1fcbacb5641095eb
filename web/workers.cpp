/*
 * Runs numbered tasks on a pool of threads and reports the ended ones on the calling thread.
 * Workers draw numbers from a shared atomic counter and queue them under the lock once done; the
 * caller sleeps on changed and drains the queue until running is 0. worker_count gives a size for
 * such a pool.
 */
#include "web/workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace web {

std::size_t worker_count(std::size_t processors, std::size_t tasks, long long per_worker,
                         long long available) {
    std::size_t workers = std::min(processors, tasks);
    // With 4000 MiB available and 600 MiB a worker, 4000 / 2 / 600 gives 3; a 0 here is raised to
    // 1 below.
    if (per_worker > 0 && available > 0)
        workers = std::min(workers, static_cast<std::size_t>(available / 2 / per_worker));
    return tasks == 0 ? 0 : std::max<std::size_t>(1, workers);
}

void run_workers(std::size_t count, std::size_t workers,
                 const std::function<bool(std::size_t)> &work,
                 const std::function<void(std::size_t)> &done,
                 const std::function<void()> &at_exit) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::size_t> ended; // calls that ended, not yet passed to done
    std::size_t running = 0;       // workers not yet ended
    const std::size_t threads_to_start =
        count == 0 ? 0 : std::clamp<std::size_t>(workers, 1, count);
    std::vector<std::jthread> threads;
    running = threads_to_start;
    for (std::size_t w = 0; w < threads_to_start; ++w) {
        threads.emplace_back([&] {
            for (std::size_t k; !stop && (k = next++) < count;) {
                // A failed call is still queued, so done is called for it too.
                if (!work(k)) stop = true;
                const std::lock_guard held(lock);
                ended.push_back(k);
                changed.notify_one();
            }
            at_exit();
            const std::lock_guard held(lock);
            --running;
            changed.notify_one();
        });
    }
    std::unique_lock held(lock);
    for (;;) {
        changed.wait(held, [&] { return !ended.empty() || running == 0; });
        while (!ended.empty()) {
            const std::size_t k = ended.front();
            ended.pop_front();
            // Unlocked during done, so that workers can queue meanwhile.
            held.unlock();
            done(k);
            held.lock();
        }
        // The lock is held and the queue empty, so nothing more can arrive.
        if (running == 0) break;
    }
    held.unlock();
    threads.clear();
}

} // namespace web
