/*
 * Runs the pool with tasks that only count, and compares the tasks started with those reported.
 */
#include "web/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(Workers, EachTaskRunsOnceAndIsReportedOnTheCallingThread) {
    constexpr std::size_t count = 200;
    // Atomic because several workers count at once; reported can be plain, since done stays on the
    // calling thread.
    std::vector<std::atomic<int>> runs(count);
    std::vector<int> reported(count);
    std::atomic<int> ended{0};
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    web::run_workers(
        count,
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
    // The number of workers depends on the machine, so only the lower limit is sure.
    EXPECT_GE(ended, 1);
}

// A fault that stops the album starts no further task; those under way end.
TEST(Workers, NoTaskStartsAfterOneFails) {
    std::atomic<std::size_t> started{0};
    std::size_t reported = 0;
    constexpr std::size_t count = 10000;
    web::run_workers(
        count,
        [&](std::size_t k) {
            ++started;
            return k != 3;
        },
        [&](std::size_t) { ++reported; }, [] {});
    EXPECT_LT(started, count);
    // Tasks under way when number 3 fails are still reported, and so is number 3 itself.
    EXPECT_EQ(reported, started);
}

TEST(Workers, NothingToDoStartsNoWorker) {
    int ended = 0;
    web::run_workers(
        0, [](std::size_t) { return true; }, [](std::size_t) {}, [&] { ++ended; });
    // With a count of 0 no thread is made, so at_exit has no thread to run on.
    EXPECT_EQ(ended, 0);
}

} // namespace
