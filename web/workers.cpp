/*
 * Deals out task numbers to threads through one atomic counter. Each finished number goes into a
 * queue under the lock, and the calling thread empties that queue and runs done itself.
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

void run_workers(std::size_t count, const std::function<bool(std::size_t)> &work,
                 const std::function<void(std::size_t)> &done,
                 const std::function<void()> &at_exit) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::size_t> ended; // calls that ended, not yet passed to done
    std::size_t running = 0;       // workers not yet ended
    // hardware_concurrency may return 0 when the number is not known; one worker must still start.
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t workers = std::min(cores, count);
    std::vector<std::jthread> threads;
    // Set before the first thread starts, as each worker takes itself off this number when it
    // ends.
    running = workers;
    for (std::size_t w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (std::size_t k; !stop && (k = next++) < count;) {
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
            // done runs without the lock, so a slow progress line does not hold up workers
            // reporting their results.
            held.unlock();
            done(k);
            held.lock();
        }
        if (running == 0) break;
    }
    held.unlock();
    threads.clear();
}

} // namespace web
