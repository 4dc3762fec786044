#pragma once
// The pool service of one level run, over the one registered before it: spawns and despawns go
// through to that one, and going away it hands back every copy of the run still out (a bubble left
// up, a choice never answered), so nothing the run spawned outlives it. Register it scoped over
// the service it wraps: that registration keeps the wrapped service alive while this one lives.
#include "engine/core/Weak.h"
#include "framework/services/IPoolService.h"

#include <vector>

namespace Kestra::Pools {

class RunPoolService final : public IPoolService {
public:
    using IPoolService::Spawn;

    explicit RunPoolService(IPoolService& pools) : _pools(pools) {}
    ~RunPoolService() override;
    RunPoolService(const RunPoolService&) = delete;
    RunPoolService& operator=(const RunPoolService&) = delete;

    void Preload(Engine::GameObject& prefab, int32_t amount) override { _pools.Preload(prefab, amount); }
    Engine::GameObject& Spawn(const Engine::GameObject& prefab, Engine::Vec3 position,
                              Engine::Rotation rotation) override;
    void Despawn(Engine::GameObject& copy) override;
    void Reset() override { _pools.Reset(); }

private:
    IPoolService& _pools;
    std::vector<Engine::Weak<Engine::GameObject>> _out;  // spawned by the run and not handed back
};

}  // namespace Kestra::Pools
