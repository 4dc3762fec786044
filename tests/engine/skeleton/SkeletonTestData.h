#pragma once
// Skeletons for the skeleton tests: the hero fixture (a three-bone chain with every timeline kind)
// and small inline ones.
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

#include <string>

namespace Testing {

inline std::shared_ptr<const Engine::SkeletonData> LoadHero() {
    auto result = Engine::LoadSkeletonFile("tests/fixtures/skeleton/hero.json");
    EXPECT_TRUE(result) << result.error;
    return result.data;
}

// A skeleton of one bone at the origin whose only slot shows `attachment` (a JSON object).
inline std::string OneSlot(const std::string& attachment) {
    return R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
               "textures": {"atlas": {"file": "atlas.png", "width": 100, "height": 50}},
               "skins": {"default": {"s": {"a": )" +
           attachment + "}}}}";
}

inline std::shared_ptr<const Engine::SkeletonData> Parse(const std::string& json) {
    auto result = Engine::ParseSkeletonJson(json, "inline.json");
    EXPECT_TRUE(result) << result.error;
    return result.data;
}

}  // namespace Testing
