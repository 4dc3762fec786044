#include "engine/core/World.h"
#include "engine/loop/Host.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Engine::Host;

void ExpectCurrent(Host& host) {
    EXPECT_EQ(&Host::Current(), &host);
    EXPECT_EQ(&Engine::World::Current(), &host.GetWorld());
    EXPECT_EQ(&Engine::TaskScheduler::Current(), &host.Tasks());
    EXPECT_EQ(&Engine::TweenManager::Current(), &host.Tweens());
    EXPECT_EQ(Engine::Time::FrameCount(), host.GetTime().frameCount);
}

// A second run in the process may outlive the first or end before it: whichever goes, the newest
// host still alive is current, with its own world, clock and schedulers.
TEST(HostTest, HostsMayGoInAnyOrderAndTheNewestLiveOneIsCurrent) {
    auto first = std::make_unique<Host>();
    auto second = std::make_unique<Host>();
    second->StepFrames(2);
    ExpectCurrent(*second);

    auto third = std::make_unique<Host>();
    ExpectCurrent(*third);
    third.reset();
    ExpectCurrent(*second);

    first.reset();
    ExpectCurrent(*second);
    EXPECT_EQ(Engine::Time::FrameCount(), 2);

    second.reset();
    EXPECT_FALSE(Host::Exists());
    EXPECT_FALSE(Engine::World::Exists());
}

}  // namespace
