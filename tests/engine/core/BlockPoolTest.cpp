#include "engine/core/BlockPool.h"
#include "engine/core/Weak.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using Engine::Weak;

struct Probe : Engine::Trackable, Engine::PooledObject {
    int value = 0;
};

#ifndef __SANITIZE_ADDRESS__
constexpr bool kPooled = true;
#else
constexpr bool kPooled = false;  // every block comes from the heap, so slots are not reused
#endif

// The point of the pool is that a freed slot is taken again; a weak reference to the object that
// had it must stay expired.
TEST(BlockPoolTest, WeakReferenceStaysExpiredWhenItsSlotIsReused) {
    std::vector<Weak<Probe>> dead;
    auto live = std::make_unique<Probe>();
    for (int i = 0; i < 50; ++i) {
        const Probe* slot = live.get();
        dead.emplace_back(*live);
        live.reset();
        live = std::make_unique<Probe>();
        live->value = i;
        if (kPooled && i == 0) {
            EXPECT_EQ(live.get(), slot);
        }
    }
    for (const Weak<Probe>& weak : dead) {
        EXPECT_FALSE(weak);
        EXPECT_TRUE(weak.Expired());
    }
    Weak<Probe> current(*live);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->value, 49);
}

TEST(BlockPoolTest, SharedBlockIsNotReusedWhileAWeakPointerHoldsIt) {
    auto first = Engine::MakePooled<int>(1);
    const int* slot = first.get();
    std::weak_ptr<int> watcher = first;
    first.reset();
    auto second = Engine::MakePooled<int>(2);
    EXPECT_TRUE(watcher.expired());
    EXPECT_NE(second.get(), slot);
    watcher.reset();
    auto third = Engine::MakePooled<int>(3);
    if (kPooled) {
        EXPECT_EQ(third.get(), slot);
    }
    EXPECT_EQ(*second + *third, 5);
}

TEST(BlockPoolTest, BlocksOfAnySizeGoBackOnAnyThread) {
    std::vector<std::shared_ptr<std::vector<char>>> made;
    std::thread maker([&] {
        for (size_t size : {1u, 64u, 65u, 1024u, 1025u, 5000u})
            made.push_back(Engine::MakePooled<std::vector<char>>(size, 'x'));
    });
    maker.join();
    for (const auto& block : made) EXPECT_EQ(block->back(), 'x');
    made.clear();  // given back here, to this thread's lists
    auto again = Engine::MakePooled<std::vector<char>>(64, 'y');
    EXPECT_EQ(again->front(), 'y');
}

TEST(BlockPoolTest, CallbackCopiesShareOneCallableThatGoesWithTheLast) {
    auto calls = std::make_shared<int>(0);
    std::vector<Engine::PooledCallback> copies;
    {
        Engine::PooledCallback callback([calls] { ++*calls; });
        copies.assign(3, callback);
    }
    EXPECT_EQ(calls.use_count(), 2);  // ours and the one capture
    for (const auto& copy : copies) copy();
    EXPECT_EQ(*calls, 3);
    copies.clear();
    EXPECT_EQ(calls.use_count(), 1);
}

}  // namespace
