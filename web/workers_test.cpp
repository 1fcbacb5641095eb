#include "web/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(Workers, EachTaskRunsOnceAndIsReportedOnTheCallingThread) {
    constexpr std::size_t count = 200;
    std::vector<std::atomic<int>> runs(count);
    std::vector<int> reported(count);
    std::atomic<int> ended{0};
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    web::run_workers(
        count, 8,
        [&](std::size_t k) {
            ++runs[k];
            return true;
        },
        [&](std::size_t k) {
            ++reported[k];
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        },
        [&] { ++ended; });
    for (std::size_t k = 0; k < count; ++k) {
        EXPECT_EQ(runs[k], 1) << k;
        EXPECT_EQ(reported[k], 1) << k;
    }
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(ended, 8); // one end a worker, and 8 start for 200 tasks
}

// A fault that stops the album starts no further task; those under way end.
TEST(Workers, NoTaskStartsAfterOneFails) {
    std::atomic<std::size_t> started{0};
    std::size_t reported = 0;
    constexpr std::size_t count = 10000;
    web::run_workers(
        count, 8,
        [&](std::size_t k) {
            ++started;
            return k != 3;
        },
        [&](std::size_t) { ++reported; }, [] {});
    EXPECT_LT(started, count);
    EXPECT_EQ(reported, started);
}

TEST(Workers, NothingToDoStartsNoWorker) {
    int ended = 0;
    web::run_workers(
        0, 8, [](std::size_t) { return true; }, [](std::size_t) {}, [&] { ++ended; });
    EXPECT_EQ(ended, 0);
}

TEST(Workers, TheCountIsBoundByProcessorsTasksAndHalfTheAvailableMemory) {
    constexpr long long mib = 1LL << 20;
    const struct {
        std::size_t processors, tasks;
        long long per_worker, available;
        std::size_t workers;
    } cases[] = {
        {8, 300, 50 * mib, 16000 * mib, 8},
        {8, 3, 50 * mib, 16000 * mib, 3},
        {15, 300, 600 * mib, 4000 * mib, 3},
        // One picture runs even when memory holds none.
        {15, 300, 600 * mib, 500 * mib, 1},
        // Unknown memory or unknown need: the processors alone.
        {15, 300, 600 * mib, 0, 15},
        {15, 300, 0, 4000 * mib, 15},
        {15, 0, 50 * mib, 16000 * mib, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(web::worker_count(c.processors, c.tasks, c.per_worker, c.available), c.workers)
            << c.processors << " " << c.tasks << " " << c.per_worker << " " << c.available;
}

// Each worker runs on a thread of its own, as many as asked.
TEST(Workers, AsManyThreadsRunAsAsked) {
    std::mutex lock;
    std::set<std::thread::id> seen;
    std::atomic<int> waiting{0};
    web::run_workers(
        3, 3,
        [&](std::size_t) {
            // Every task waits for the others: three at once, or none would end.
            ++waiting;
            while (waiting < 3)
                std::this_thread::yield();
            const std::lock_guard held(lock);
            seen.insert(std::this_thread::get_id());
            return true;
        },
        [](std::size_t) {}, [] {});
    EXPECT_EQ(seen.size(), 3U);
}

} // namespace
