/*
 * Draws from the seeded generator to check its range, spread and repeatability, then checks the
 * form and uniqueness of new GUIDs. The seed is shared state, so the two tests that draw values
 * set it first.
 */
#include "platform/services/Random.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace ds {
namespace {

TEST(Random, ValuesStayInTheUnitIntervalAndSpreadOverIt) {
    setRandomSeed(7);
    int low = 0, high = 0;
    for (int i = 0; i < 20'000; ++i) {
        const float v = randomValue();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low += v < 0.1f;
        high += v > 0.9f;
    }
    // An even spread puts about 2000 of the 20,000 draws in each outer tenth; 1500 leaves room for
    // chance.
    EXPECT_GT(low, 1500);
    EXPECT_GT(high, 1500);
}

TEST(Random, SameSeedSameSequence) {
    setRandomSeed(42);
    const std::vector<float> first{randomValue(), randomValue(), randomValue()};
    setRandomSeed(42);
    EXPECT_EQ(first, (std::vector<float>{randomValue(), randomValue(), randomValue()}));
}

TEST(Random, GuidsHaveTheStandardFormAndDoNotRepeat) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string g = newGuid();
        ASSERT_EQ(g.size(), 36u);
        ASSERT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

} // namespace
} // namespace ds
