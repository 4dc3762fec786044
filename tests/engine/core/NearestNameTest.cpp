/*
 * Checks which known name is suggested for a mistyped one, and the edit distance between two
 * strings.
 */
#include "engine/core/NearestName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NearestNameTest, SuggestsLikelyTyposOnly) {
    const std::vector<std::string> names = {"Mira", "Pim", "Road", "DoorStep", "walk"};
    struct Case {
        const char* typed;
        const char* expected;
    };
    // An empty result means no suggestion. "Mria" is one swap from "Mira", whereas "Mi" is two
    // edits from both "Mira" and "Pim" and gets none.
    const Case cases[] = {
        {"Mria", "Mira"},      {"Raod", "Road"},         {"wlak", "walk"}, {"Pmi", "Pim"}, {"Doorstep", "DoorStep"},
        {"DorStep", "DoorStep"}, {"Elephant", ""}, {"", ""},    {"Mi", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Engine::NearestName(c.typed, names), c.expected) << c.typed;
    EXPECT_EQ(Engine::NearestName("Mira", std::vector<std::string>{}), "");
}

TEST(NearestNameTest, EditDistanceCountsASwapOfNeighboursAsOne) {
    EXPECT_EQ(Engine::EditDistance("Mria", "Mira"), 1u);
    // Two replacements, k to s and e to i, and an added g.
    EXPECT_EQ(Engine::EditDistance("kitten", "sitting"), 3u);
    EXPECT_EQ(Engine::EditDistance("", "abc"), 3u);
    EXPECT_EQ(Engine::EditDistance("abc", ""), 3u);
    EXPECT_EQ(Engine::EditDistance("same", "same"), 0u);
}

}  // namespace
