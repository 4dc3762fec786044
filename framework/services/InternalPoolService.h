#pragma once
// The pool service over the scene's PoolManager. When the scene has none, one is made on its own
// object that survives scene loads, so the pools live as long as the service.
#include "framework/services/IPoolService.h"

namespace Kestra::Pooling {
class PoolManager;
}

namespace Kestra::Pools {

class InternalPoolService final : public IPoolService {
public:
    using IPoolService::Spawn;

    void Preload(Engine::GameObject& prefab, int32_t amount) override;
    Engine::GameObject& Spawn(const Engine::GameObject& prefab, Engine::Vec3 position,
                              Engine::Rotation rotation) override;
    void Despawn(Engine::GameObject& copy) override;
    void Reset() override;

private:
    static Pooling::PoolManager& Manager();
};

}  // namespace Kestra::Pools
