#pragma once
// Pools of recycled copies, one per template, kept under the manager's own object. Only templates
// given a pool with Preload are recycled; every other spawn is a plain copy.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "framework/services/SingletonComponent.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace Kestra::Pooling {

class PoolManager : public Util::SingletonComponent<PoolManager> {
public:
    PoolManager() = default;
    // A copied manager starts without pools: the idle copies belong to the original.
    PoolManager(const PoolManager& other) : Util::SingletonComponent<PoolManager>(other) {}

    void Preload(Engine::GameObject& prefab, int32_t amount);
    Engine::GameObject& Spawn(const Engine::GameObject& prefab, Engine::Vec3 position, Engine::Rotation rotation);
    void Despawn(Engine::GameObject& copy);
    void Reset();

    std::function<void(const Engine::GameObject& prefab)> onPoolWarmed;
    std::function<void(Engine::GameObject& copy)> onSpawned;    // pooled copies only
    std::function<void(Engine::GameObject& copy)> onDespawned;  // pooled copies only

private:
    struct ObjectPool {
        Engine::Weak<const Engine::GameObject> prefab;
        std::vector<Engine::Weak<Engine::GameObject>> idle;
    };
    struct PooledCopy {
        Engine::Weak<Engine::GameObject> copy;
        const Engine::GameObject* prefab;  // the key of its pool
    };

    // The live pool of `prefab`; a pool whose template has gone is dropped.
    ObjectPool* FindPool(const Engine::GameObject* prefab);
    Engine::GameObject& MakeIdleCopy(const Engine::GameObject& prefab);
    // An idle copy, a new one when all are in use, or null when the copy it held has gone.
    Engine::GameObject* TakeIdle(ObjectPool& pool, const Engine::GameObject& prefab);
    static Engine::GameObject& SpawnPlain(const Engine::GameObject& prefab, Engine::Vec3 position,
                                          Engine::Rotation rotation);

    std::unordered_map<const Engine::GameObject*, ObjectPool> _pools;
    std::unordered_map<const Engine::GameObject*, PooledCopy> _pooledCopies;
};

}  // namespace Kestra::Pooling
