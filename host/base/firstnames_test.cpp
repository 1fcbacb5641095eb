/*
 * Checks that FirstNames keeps the right names when more are offered than it has room for. The
 * helper kept offers a whole sequence and then takes every rank, in that order because nothing may
 * be offered once a rank is taken. One test runs small cases with results written out by hand; the
 * other compares random offers with a plain sort and cut.
 */
#include "host/base/firstnames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Offers = std::vector<std::pair<std::size_t, std::string>>; // rank and name, in turn
using ByRank = std::vector<std::vector<std::string>>;

// Offers each name with its first byte as attributes and takes every rank, checking that
// the attributes came along.
ByRank kept(std::size_t ranks, std::size_t room, const Offers &offers) {
    host::FirstNames keeper(ranks, room);
    for (const auto &[rank, name] : offers)
        keeper.offer(rank, name, static_cast<std::uint8_t>(name.empty() ? 0 : name[0]));
    // One slot for each rank, so a rank that holds nothing still appears, as an empty list, in the
    // comparison.
    ByRank out(ranks);
    for (std::size_t rank = 0; rank < ranks; ++rank)
        for (const host::NamedEntry &e : keeper.take(rank)) {
            EXPECT_EQ(e.attr, static_cast<std::uint8_t>(e.name.empty() ? 0 : e.name[0]));
            out[rank].push_back(e.name);
        }
    return out;
}

TEST(FirstNames, HoldsTheFirstOfTheOrderRankThenName) {
    // In the case where the last rank empties, "a" and "m" fill the room of 2. Offering "n" at
    // rank 0 drops "a" from rank 1, and "b" then has to push "n" out of its own rank, leaving "b"
    // and "m".
    const struct {
        const char *what;
        std::size_t ranks, room;
        Offers offers;
        ByRank expected;
    } cases[] = {
        {"no room", 2, 0, {{0, "a"}, {1, "b"}}, {{}, {}}},
        {"room to spare, each rank in name order",
         3,
         10,
         {{2, "z"}, {0, "c"}, {2, "y"}, {0, "a"}, {0, "b"}},
         {{"a", "b", "c"}, {}, {"y", "z"}}},
        {"a later name of the last rank does not come in",
         1,
         2,
         {{0, "b"}, {0, "a"}, {0, "c"}},
         {{"a", "b"}}},
        {"an earlier name of the last rank pushes out its greatest",
         1,
         2,
         {{0, "c"}, {0, "b"}, {0, "a"}},
         {{"a", "b"}}},
        {"an earlier rank pushes out the last ones, greatest first",
         3,
         3,
         {{2, "a"}, {2, "b"}, {1, "z"}, {0, "y"}, {0, "x"}},
         {{"x", "y"}, {"z"}, {}}},
        {"a rank beyond the last one held does not come in",
         3,
         2,
         {{0, "b"}, {1, "a"}, {2, "a"}},
         {{"b"}, {"a"}, {}}},
        {"the last rank held empties, the one before it gives up its greatest",
         2,
         2,
         {{1, "a"}, {0, "m"}, {0, "n"}, {0, "b"}},
         {{"b", "m"}, {}}},
        {"byte order: capitals, then small letters, then bytes above 127",
         1,
         3,
         {{0, "\xe9t\xe9"}, {0, "b"}, {0, "B"}, {0, "a"}},
         {{"B", "a", "b"}}},
        {"a leading part comes first, names may repeat",
         1,
         3,
         {{0, "ab"}, {0, "a"}, {0, "ab"}, {0, "ab"}},
         {{"a", "ab", "ab"}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kept(c.ranks, c.room, c.offers), c.expected) << c.what;
}

// Whatever is offered, the keeper holds what sorting everything by rank and name and cutting
// at the room leaves.
TEST(FirstNames, HoldsWhatSortingEverythingAndCuttingLeaves) {
    // The fixed seed, used with plain remainders and no library distribution, gives the same
    // rounds on every run, so the round number in a failure can be found again.
    std::mt19937 random(20260101);
    const std::string letters = "aB.\xe9";
    for (int round = 0; round < 2000; ++round) {
        // With a room of 0 to 24 and 0 to 79 offers, rounds fall on both sides of the limit,
        // including no room and no offers.
        const std::size_t ranks = 1 + random() % 4;
        const std::size_t room = random() % 25;
        Offers offers(random() % 80);
        for (auto &[rank, name] : offers) {
            rank = random() % ranks;
            // At most three letters out of four leave 85 possible names, so duplicates come up
            // often.
            name.resize(random() % 4);
            for (char &c : name)
                c = letters[random() % letters.size()];
            // Every other round the names are longer than eight bytes and mostly share them,
            // as a camera's do, or are their first part.
            if (round % 2 == 1) {
                const std::string twice = name + name;
                // With all seven bytes of the prefix, names made from "aB" and "aa" agree in their
                // first eight bytes and differ only in the ninth, so take has to compare the whole
                // strings.
                name = std::string("IMG_00\xe9").substr(0, random() % 8).append(twice);
            }
        }
        Offers sorted = offers;
        // Pairs compare by rank first and then by name, and std::string orders its bytes as
        // unsigned, which puts \xe9 after the ASCII letters as the keeper does.
        std::sort(sorted.begin(), sorted.end());
        // Without the minimum, a room larger than the number of offers would make resize add empty
        // names at rank 0.
        sorted.resize(std::min(room, sorted.size()));
        ByRank expected(ranks);
        for (const auto &[rank, name] : sorted)
            expected[rank].push_back(name);
        ASSERT_EQ(kept(ranks, room, offers), expected) << "round " << round;
    }
}

} // namespace
