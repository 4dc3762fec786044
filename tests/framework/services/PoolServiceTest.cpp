/*
 * Runs the pool service through its interface and judges it by where the objects end up. A prefab
 * without a pool spawns as a parentless copy, which Despawn destroys; a preloaded prefab is served
 * from inactive children of the PoolManager's owner, and its copies go back there. Service and
 * manager are both reached through global lookups, so the fixture registers a fresh service for
 * its own lifetime. Destruction through Despawn shows up after Step(), which is why the tests step
 * before checking their weak handles.
 */
#include "framework/services/InternalPoolService.h"
#include "framework/services/PoolManager.h"

#include "tests/common/EngineFixture.h"

#include <vector>

namespace Kestra::Pools {
namespace {

using Engine::GameObject;
using Engine::Rotation;
using Engine::Vec3;
using Engine::Weak;

struct Actor : Engine::ComponentOf<Actor> {
    // Tells a first activation from a reactivation: a pooled copy that was spawned, despawned and
    // spawned again still reads 1.
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class PoolServiceTest : public Testing::EngineFixture {
protected:
    // Keeps the scoped registration alive as long as the fixture; its end puts back the service
    // that was registered before.
    Services::ServiceRegistration poolService;

    PoolServiceTest() {
        poolService = Services::ServiceLocator::Scoped<IPoolService>(std::make_unique<InternalPoolService>());
        // Member initializers run before the constructor body, so the prefab declared further down
        // already exists here.
        prefab->AddComponent<Actor>();
    }

    IPoolService& pool() { return *Services::ServiceLocator::GetService<IPoolService>(); }
    // Dereferences Instance() unchecked, so a test that is unsure whether a manager exists has to
    // assert on Instance() first.
    Pooling::PoolManager& manager() { return *Pooling::PoolManager::Instance(); }
    size_t IdleCount() {
        size_t idle = 0;
        // Reads the child's own active flag: with two preloaded copies and one of them spawned,
        // the sum is 0 + 1 = 1.
        for (auto& child : manager().Owner().Children()) idle += child->ActiveSelf() ? 0 : 1;
        return idle;
    }

    std::unique_ptr<GameObject> prefab = GameObject::CreateDetached("Actor");
};

TEST_F(PoolServiceTest, WithoutAPoolASpawnIsAnIndependentPlainCopy) {
    GameObject& first = pool().Spawn(*prefab, Vec3{1, 2, 3}, Rotation{90});
    GameObject& second = pool().Spawn(*prefab);
    EXPECT_NE(&first, &second);
    EXPECT_TRUE(first.ActiveInHierarchy());
    EXPECT_EQ(first.Parent(), nullptr);
    EXPECT_EQ(first.GetTransform().Position(), (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(first.GetTransform().Rotation(), 90);
    EXPECT_EQ(second.GetTransform().Position(), Vec3{});
}

TEST_F(PoolServiceTest, SpawnOfATypeGivesTheCopysComponent) {
    Actor* actor = pool().Spawn<Actor>(*prefab, Vec3{999, 999, 1}, Rotation::FromQuaternion(0, 0, 0, 1));
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->GetTransform().Position(), (Vec3{999, 999, 1}));
    EXPECT_EQ(actor->awakes, 1);
    // The prefab carries no such component, so the typed spawn yields null instead of a pointer of
    // the wrong class.
    EXPECT_EQ(pool().Spawn<InternalPoolService>(*prefab), nullptr);
}

TEST_F(PoolServiceTest, DespawningAnObjectFromNoPoolDestroysIt) {
    Weak<GameObject> copy = &pool().Spawn(*prefab);
    Weak<GameObject> stranger = &world().CreateObject("stranger");
    pool().Despawn(*copy);
    pool().Despawn(*stranger);
    Step();
    EXPECT_FALSE(copy);
    EXPECT_FALSE(stranger);
}

TEST_F(PoolServiceTest, APreloadedPoolRecyclesItsCopies) {
    std::vector<GameObject*> despawned;
    pool().Preload(*prefab, 2);
    // Set after Preload, so the list can hold nothing but what the later Despawn reports. The
    // lambda refers to a local vector and must not be called after this test.
    manager().onDespawned = [&](GameObject& copy) { despawned.push_back(&copy); };
    // Preloading switches the template itself off as well, not just its copies.
    EXPECT_FALSE(prefab->ActiveSelf());
    EXPECT_EQ(IdleCount(), 2u);

    GameObject& copy = pool().Spawn(*prefab, Vec3{5, 0, 0}, Rotation{});
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_EQ(copy.Parent(), &manager().Owner());
    EXPECT_EQ(copy.GetTransform().Position(), (Vec3{5, 0, 0}));
    EXPECT_EQ(IdleCount(), 1u);

    pool().Despawn(copy);
    EXPECT_EQ(despawned, std::vector<GameObject*>{&copy});
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(IdleCount(), 2u);
    // Two copies are idle at this point, and the one expected is the copy that was just handed
    // back.
    EXPECT_EQ(&pool().Spawn(*prefab), &copy);
    // Awake ran once, on the first activation of the recycled copy.
    EXPECT_EQ(copy.GetComponent<Actor>()->awakes, 1);
}

TEST_F(PoolServiceTest, APoolGrowsWhenEveryCopyIsInUseAndASecondPreloadChangesNothing) {
    pool().Preload(*prefab, 1);
    pool().Preload(*prefab, 5);
    // The second call asks for 5, yet the pool keeps its single copy; it is neither topped up nor
    // replaced.
    EXPECT_EQ(IdleCount(), 1u);
    GameObject& first = pool().Spawn(*prefab);
    GameObject& second = pool().Spawn(*prefab);
    EXPECT_NE(&first, &second);
    // The copy made when none was idle also hangs under the manager, so it belongs to the pool and
    // becomes idle on return instead of being destroyed.
    EXPECT_EQ(second.Parent(), &manager().Owner());
    pool().Despawn(second);
    EXPECT_EQ(IdleCount(), 1u);
}

TEST_F(PoolServiceTest, AnIdleCopyThatWasDestroyedGivesWayToAPlainCopy) {
    pool().Preload(*prefab, 1);
    // Takes effect without a Step, so the pool's one copy is already gone when Spawn asks for it.
    world().DestroyImmediate(*manager().Owner().Children().front());
    GameObject& copy = pool().Spawn(*prefab);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_EQ(copy.Parent(), nullptr);
    // Unrecorded, so it is destroyed on its way back.
    Weak<GameObject> weak = &copy;
    pool().Despawn(copy);
    Step();
    EXPECT_FALSE(weak);
}

TEST_F(PoolServiceTest, ResetForgetsThePoolsButLeavesTheObjects) {
    pool().Preload(*prefab, 1);
    Weak<GameObject> pooled = &pool().Spawn(*prefab);
    pool().Reset();
    // The single copy is in use, so nothing inactive is left; Reset must not switch it off either.
    EXPECT_EQ(IdleCount(), 0u);
    ASSERT_TRUE(pooled);
    EXPECT_TRUE(pooled->ActiveInHierarchy());

    // The template is still inactive from its pool, yet a spawned copy is active.
    GameObject& plain = pool().Spawn(*prefab);
    EXPECT_TRUE(plain.ActiveInHierarchy());
    EXPECT_EQ(plain.Parent(), nullptr);
    // The service no longer knows this copy, so it takes the path of an object from no pool and is
    // destroyed.
    pool().Despawn(*pooled);
    Step();
    EXPECT_FALSE(pooled);
}

TEST_F(PoolServiceTest, TheServiceUsesTheScenesManagerOrMakesALastingOne) {
    auto& own = world().CreateObject("pools").AddComponent<Pooling::PoolManager>();
    pool().Preload(*prefab, 1);
    EXPECT_EQ(own.Owner().Children().size(), 1u);

    // With the scene's manager gone, the next call has to make one. The reference `own` is
    // dangling from here on.
    world().DestroyImmediate(own.Owner());
    pool().Spawn(*prefab);
    ASSERT_NE(Pooling::PoolManager::Instance(), nullptr);
    EXPECT_TRUE(manager().Owner().SurvivesSceneLoads());
}

}  // namespace
}  // namespace Kestra::Pools
