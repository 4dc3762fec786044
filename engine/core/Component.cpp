/*
 * Passes a component's enable changes and delayed calls on to its world, and reads activity and
 * transform from its owner.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // While the component is detached or its object inactive, only the flag changes and the world
    // is not told.
    if (!_owner || !_owner->ActiveInHierarchy() || !_world) return;
    if (enabled)
        _world->OnActivated(*this);
    else
        _world->OnDeactivated(*this);
}

bool Component::IsActiveAndEnabled() const { return _enabled && _owner && _owner->ActiveInHierarchy(); }

void Component::Invoke(std::function<void()> callback, float seconds) {
    (_world ? *_world : World::Current()).Invoke(Weak<Trackable>(static_cast<Trackable*>(this)), seconds, std::move(callback));
}

}  // namespace Engine
