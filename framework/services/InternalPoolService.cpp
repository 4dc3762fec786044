/*
 * Forwards each pool call to the PoolManager component, which holds the pools; this class keeps no
 * state of its own. Manager finds or creates that component on every call, so callers need no
 * set-up step before the first Preload or Spawn.
 */
#include "framework/services/InternalPoolService.h"

#include "engine/core/World.h"
#include "framework/services/PoolManager.h"

namespace Kestra::Pools {

void InternalPoolService::Preload(Engine::GameObject& prefab, int32_t amount) { Manager().Preload(prefab, amount); }

Engine::GameObject& InternalPoolService::Spawn(const Engine::GameObject& prefab, Engine::Vec3 position,
                                               Engine::Rotation rotation) {
    return Manager().Spawn(prefab, position, rotation);
}

void InternalPoolService::Despawn(Engine::GameObject& copy) { Manager().Despawn(copy); }

// With no manager yet, this creates one and clears its empty tables.
void InternalPoolService::Reset() { Manager().Reset(); }

Pooling::PoolManager& InternalPoolService::Manager() {
    if (Pooling::PoolManager* manager = Pooling::PoolManager::Instance()) return *manager;
    Engine::GameObject& object = Engine::World::Current().CreateObject("PoolManager");
    object.SetSurvivesSceneLoads(true);
    return object.AddComponent<Pooling::PoolManager>();
}

}  // namespace Kestra::Pools
