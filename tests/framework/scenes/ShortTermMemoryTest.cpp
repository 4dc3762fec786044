/*
 * Checks that ShortTermMemory keeps its entries by class, so a second one of the same class
 * replaces the first, and that CheckAndForget removes what it finds.
 */
#include "framework/scenes/ShortTermMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace Kestra::SceneManagement {
namespace {

struct ChosenLevel : ISceneMemory {
    explicit ChosenLevel(int chosen) : level(chosen) {}
    int level;
};
struct LastMenu : ISceneMemory {};

TEST(ShortTermMemoryTest, KeepsOneMemoryPerClass) {
    ShortTermMemory memory;
    memory.Remember(std::make_unique<ChosenLevel>(3));
    memory.Remember(std::make_unique<ChosenLevel>(5));
    EXPECT_EQ(memory.RetrieveMemory<ChosenLevel>()->level, 5);
    EXPECT_FALSE(memory.HasMemory<LastMenu>());
    // The overload with an out parameter reports a missing class by returning false, and the
    // pointer stays null.
    LastMenu* menu = nullptr;
    EXPECT_FALSE(memory.RetrieveMemory(menu));
    EXPECT_EQ(menu, nullptr);
}

TEST(ShortTermMemoryTest, CheckAndForgetIsTrueOnceThenFalse) {
    ShortTermMemory memory;
    memory.Remember(std::make_unique<ChosenLevel>(1));
    EXPECT_TRUE(memory.CheckAndForget<ChosenLevel>());
    EXPECT_FALSE(memory.CheckAndForget<ChosenLevel>());
    EXPECT_FALSE(memory.HasMemory<ChosenLevel>());
}

}  // namespace
}  // namespace Kestra::SceneManagement
