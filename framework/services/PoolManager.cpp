/*
 * Recycles copies of templates, with one pool per template address and a record of which pool each
 * spawned copy came from. Spawn takes an idle copy or makes one and writes the record; Despawn
 * reads it to send the copy back. Templates without a pool get plain copies, which have no record
 * and are destroyed on Despawn.
 */
#include "framework/services/PoolManager.h"

#include "engine/core/World.h"

namespace Kestra::Pooling {

using Engine::GameObject;

void PoolManager::Preload(GameObject& prefab, int32_t amount) {
    if (FindPool(&prefab)) return;
    // Copies of an inactive template start inactive: idle copies wake only when spawned.
    prefab.SetActive(false);
    ObjectPool& pool = _pools[&prefab] = ObjectPool{&prefab, {}};
    for (int32_t i = 0; i < amount; ++i) pool.idle.emplace_back(&MakeIdleCopy(prefab));
    if (onPoolWarmed) onPoolWarmed(prefab);
}

GameObject& PoolManager::Spawn(const GameObject& prefab, Engine::Vec3 position, Engine::Rotation rotation) {
    ObjectPool* pool = FindPool(&prefab);
    GameObject* copy = pool ? TakeIdle(*pool, prefab) : nullptr;
    if (!copy) return SpawnPlain(prefab, position, rotation);
    // Placed before activation, so that components waking with the copy already see its final
    // position.
    copy->GetTransform().SetPosition(position);
    copy->GetTransform().SetRotation(rotation.degrees);
    copy->SetActive(true);
    _pooledCopies[copy] = PooledCopy{copy, &prefab};
    if (onSpawned) onSpawned(*copy);
    return *copy;
}

void PoolManager::Despawn(GameObject& copy) {
    auto record = _pooledCopies.find(&copy);
    // A record whose object has gone may share the address of a new, unpooled object.
    ObjectPool* pool =
        record != _pooledCopies.end() && record->second.copy == &copy ? FindPool(record->second.prefab) : nullptr;
    if (record != _pooledCopies.end()) _pooledCopies.erase(record);
    if (!pool) {
        // Copies spawned from a pool before Reset end here too, since Reset dropped their records.
        Engine::Destroy(copy);
        return;
    }
    // The callback runs while the copy is still active and under its last parent.
    if (onDespawned) onDespawned(copy);
    copy.SetActive(false);
    copy.GetTransform().SetParent(&GetTransform());
    pool->idle.emplace_back(&copy);
}

// Idle copies stay behind as inactive children of the manager, and templates stay inactive.
void PoolManager::Reset() {
    _pools.clear();
    _pooledCopies.clear();
}

PoolManager::ObjectPool* PoolManager::FindPool(const GameObject* prefab) {
    auto it = _pools.find(prefab);
    if (it == _pools.end()) return nullptr;
    // The key is a bare address, which a new template can reuse once the old one is gone. The
    // pool's own reference then no longer matches, and the stale pool is dropped.
    if (it->second.prefab == prefab) return &it->second;
    _pools.erase(it);
    return nullptr;
}

GameObject& PoolManager::MakeIdleCopy(const GameObject& prefab) {
    GameObject& copy = Engine::World::Current().Instantiate(prefab, &GetTransform());
    copy.SetActive(false);
    return copy;
}

GameObject* PoolManager::TakeIdle(ObjectPool& pool, const GameObject& prefab) {
    // An empty pool grows on demand: with two copies preloaded, a third simultaneous spawn makes
    // another, and after all three are despawned the pool holds three.
    if (pool.idle.empty()) return &MakeIdleCopy(prefab);
    GameObject* copy = pool.idle.back().Get();
    pool.idle.pop_back();
    // A copy destroyed while idle gives null and has already left the list; Spawn then falls back
    // to a plain, unrecorded copy.
    return copy && !copy->IsPendingDestroy() ? copy : nullptr;
}

GameObject& PoolManager::SpawnPlain(const GameObject& prefab, Engine::Vec3 position, Engine::Rotation rotation) {
    GameObject& copy = Engine::World::Current().Instantiate(prefab);
    copy.GetTransform().SetPosition(position);
    copy.GetTransform().SetRotation(rotation.degrees);
    // A template left inactive by a forgotten pool still gives an active copy.
    copy.SetActive(true);
    return copy;
}

}  // namespace Kestra::Pooling
