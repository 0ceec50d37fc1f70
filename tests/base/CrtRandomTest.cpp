/*
 * Checks the platform's C-runtime-style random generator: the exact sequences for given seeds,
 * seed 1 as the default, values within 0..CrtRandMax, and separate per-thread state.
 */
#include "platform/base/CrtRandom.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<int> Draw(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(platform::CrtRand());
    return values;
}

} // namespace

TEST(CrtRandom, DrawsTheWindowsSequenceForASeed)
{
    // Without a seed the sequence is that of seed 1.
    EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    platform::CrtSrand(42);
    EXPECT_EQ(Draw(5), (std::vector<int>{175, 400, 17869, 30056, 16083}));
    platform::CrtSrand(1);
    EXPECT_EQ(Draw(2), (std::vector<int>{41, 18467}));
}

TEST(CrtRandom, ValuesStayInRangeAndEveryThreadHasItsOwnState)
{
    platform::CrtSrand(1768471200u);
    for (int value : Draw(1000)) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, platform::CrtRandMax);
    }
    std::vector<int> other;
    // The new thread ignores the seed set on this thread and draws the seed-1 sequence.
    std::thread worker([&] { other = Draw(3); });
    worker.join();
    EXPECT_EQ(other, (std::vector<int>{41, 18467, 6334}));
}
