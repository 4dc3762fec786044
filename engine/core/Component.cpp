#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->ActiveInHierarchy() || !world_) return;
    if (enabled)
        world_->OnActivated(*this);
    else
        world_->OnDeactivated(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::Invoke(std::function<void()> callback, float seconds) {
    World::Current().Invoke(Weak<Trackable>(static_cast<Trackable*>(this)), seconds, std::move(callback));
}

}  // namespace Engine
