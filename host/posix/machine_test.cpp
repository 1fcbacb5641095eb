#include "host/posix/machine.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <thread>

// The processors are those the program may run on, as taskset limits them, not all online.
TEST(Machine, TheProcessorsAreThoseOfTheAffinityMask) {
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    std::size_t limited = 0;
    // On a thread of its own, so that the test's own mask stays as it was.
    std::thread([&] {
        if (::sched_setaffinity(0, sizeof one, &one) == 0) limited = host::usable_processors();
    }).join();
    EXPECT_EQ(limited, 1U);
    EXPECT_EQ(host::usable_processors(), static_cast<std::size_t>(CPU_COUNT(&all)));
}

TEST(Machine, TheAvailableMemoryIsKnown) {
    EXPECT_GT(host::available_memory(), 0);
}
