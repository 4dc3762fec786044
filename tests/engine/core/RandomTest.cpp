/*
 * Checks the bounds, the error cases and the repeatability of the random generator. Fixed seeds
 * make each run draw the same numbers, so the checks over many draws cannot fail by chance from
 * one run to the next.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

using Engine::Random;

TEST(RandomTest, IntegerRangeExcludesTheTop) {
    struct Case {
        int min, max;
        std::set<int> values;
    };
    // The top is left out except when both bounds are equal: Range(4, 4) returns 4.
    for (const Case& c : {Case{0, 3, {0, 1, 2}}, Case{-2, 0, {-2, -1}}, Case{5, 6, {5}}, Case{4, 4, {4}}}) {
        Random random(7);
        std::set<int> seen;
        for (int i = 0; i < 1000; ++i) seen.insert(random.Range(c.min, c.max));
        EXPECT_EQ(seen, c.values) << "Range(" << c.min << ", " << c.max << ")";
    }
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    // Tests the extreme bit patterns directly, since random draws would hardly ever hit them.
    EXPECT_EQ(Engine::detail::UnitFromBits(0), 0.0);
    EXPECT_EQ(Engine::detail::UnitFromBits(std::numeric_limits<uint32_t>::max()), 1.0);
    Random random(11);
    float low = 1, high = 0;
    for (int i = 0; i < 10000; ++i) {
        float value = random.Range(-0.1f, 0.3f);
        ASSERT_GE(value, -0.1f);
        ASSERT_LE(value, 0.3f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // Each margin of 0.01 is a fortieth of the range, so about 250 of the 10000 draws should land
    // in it.
    EXPECT_LT(low, -0.09f);
    EXPECT_GT(high, 0.29f);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, ReversedBoundsAreAnArgumentError) {
    Random random(1);
    EXPECT_THROW(random.Range(3, 0), std::invalid_argument);
    EXPECT_THROW(random.Range(1.0f, 0.0f), std::invalid_argument);
}

TEST(RandomTest, SameSeedSameSequenceAndInstancesAreIndependent) {
    auto draw = [](Random& r) {
        std::vector<int> values;
        for (int i = 0; i < 20; ++i) values.push_back(r.Range(0, 1000));
        return values;
    };
    Random a(42), b(42);
    std::vector<int> first = draw(a);
    Random::Default().Range(0, 10);  // draws on the default do not shift an instance
    EXPECT_EQ(draw(b), first);
    // Seeding again restarts the sequence, although this instance has already drawn twenty values.
    b.Seed(42);
    EXPECT_EQ(draw(b), first);
}
