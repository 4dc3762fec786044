#pragma once
// The pool service: every object made from a template is spawned through it and handed back to it.
// A template with a pool (see Preload) hands out recycled copies; any other spawn is a plain new
// copy, and handing that back destroys it.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "framework/services/ServiceLocator.h"

#include <cstdint>

namespace Kestra::Pools {

class IPoolService : public Services::IService {
public:
    // Gives `prefab` a pool of `amount` idle copies, unless it has one already.
    virtual void Preload(Engine::GameObject& prefab, int32_t amount) = 0;
    // An active copy at the world position and rotation; its parent is left as the pool keeps it.
    virtual Engine::GameObject& Spawn(const Engine::GameObject& prefab, Engine::Vec3 position,
                                      Engine::Rotation rotation) = 0;
    // Back to its pool, or destroyed (at the end of the frame) when it came from none. The caller
    // never touches `copy` again.
    virtual void Despawn(Engine::GameObject& copy) = 0;
    // Forgets every pool and which copy came from which; the objects stay as they are.
    virtual void Reset() = 0;

    Engine::GameObject& Spawn(const Engine::GameObject& prefab) {
        return Spawn(prefab, Engine::Vec3{}, Engine::Rotation::Identity());
    }
    // The T component of the copy's own object, or null when it has none.
    template <class T>
    T* Spawn(const Engine::GameObject& prefab) {
        return Spawn(prefab).GetComponent<T>();
    }
    template <class T>
    T* Spawn(const Engine::GameObject& prefab, Engine::Vec3 position, Engine::Rotation rotation) {
        return Spawn(prefab, position, rotation).GetComponent<T>();
    }
};

}  // namespace Kestra::Pools
