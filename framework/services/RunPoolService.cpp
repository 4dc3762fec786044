/*
 * Forwards spawns and despawns to the wrapped service and tracks the copies still out through weak
 * references. The destructor returns the tracked ones, skipping those already destroyed or about
 * to be.
 */
#include "framework/services/RunPoolService.h"

#include <algorithm>

namespace Kestra::Pools {

RunPoolService::~RunPoolService() {
    for (const Engine::Weak<Engine::GameObject>& copy : _out)
        if (copy && !copy->IsPendingDestroy()) _pools.Despawn(*copy);
}

Engine::GameObject& RunPoolService::Spawn(const Engine::GameObject& prefab, Engine::Vec3 position,
                                          Engine::Rotation rotation) {
    Engine::GameObject& copy = _pools.Spawn(prefab, position, rotation);
    // Copies destroyed without a Despawn leave dead entries, dropped here so the list does not
    // keep growing.
    std::erase_if(_out, [](const Engine::Weak<Engine::GameObject>& out) { return !out; });
    _out.emplace_back(&copy);
    return copy;
}

void RunPoolService::Despawn(Engine::GameObject& copy) {
    std::erase_if(_out, [&copy](const Engine::Weak<Engine::GameObject>& out) { return !out || out == &copy; });
    _pools.Despawn(copy);
}

}  // namespace Kestra::Pools
