#include "album/run.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The run's name tables are made in cleared storage, which stands for their default state
// only while that state is all zero bytes: a field given another starting value breaks it.
template <typename T> bool cleared_is_default(const T &cleared) {
    const T fresh{}; // value-initialised: padding zero too
    const auto *a = reinterpret_cast<const unsigned char *>(&cleared);
    const auto *b = reinterpret_cast<const unsigned char *>(&fresh);
    return std::equal(a, a + sizeof(T), b);
}

TEST(Run, ItsTablesInClearedStorageStartInTheirDefaultState) {
    album::Run run;
    EXPECT_TRUE(cleared_is_default(*run.listing));
    EXPECT_TRUE(cleared_is_default(*run.FFNAMS));
    EXPECT_EQ(run.listing->NUMFILS, 0);
    EXPECT_EQ(run.FFNAMS[album::MAXFN].LENGTH(), 0);
}

} // namespace
