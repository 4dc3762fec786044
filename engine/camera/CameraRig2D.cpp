#include "engine/camera/CameraRig2D.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

Weak<CameraRig2D> current;

// Either order of the pair: a reversed limit still means the range between its ends.
float ClampBetween(float value, float end1, float end2) {
    return std::clamp(value, std::min(end1, end2), std::max(end1, end2));
}

// `pull` is Σ influence × position on one axis and `weight` is Σ influence.
float Blend(float camera, float pull, float weight) {
    return camera + (pull - weight * camera) / std::max(1.0f, weight);
}

}  // namespace

CameraRig2D* CameraRig2D::Current() { return current.Get(); }

void CameraRig2D::Awake() {
    if (CameraRig2D* other = current.Get(); other && other != this)
        Log::Warning("A second camera rig woke on {0}; it replaces the one on {1}", Owner().Name(),
                     other->Owner().Name());
    current = this;
    targetPosition_ = GetTransform().Position().XY();
}

void CameraRig2D::OnDestroy() {
    if (current == this) current.Reset();
}

void CameraRig2D::RemapReferences(const CloneMap& map) {
    for (Target& target : targets_) map.Remap(target.object);
}

CameraRig2D::Target* CameraRig2D::Find(const GameObject& object) {
    auto it = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.object == &object; });
    return it == targets_.end() ? nullptr : &*it;
}

void CameraRig2D::AddCameraTarget(Transform& target, CameraTargetSettings settings) {
    Target* existing = Find(target.Owner());
    if (!existing) {
        existing = &targets_.emplace_back();
        existing->object = &target.Owner();
    }
    existing->settings = settings;
    existing->rate = settings.duration > 0 ? 1 / settings.duration : 0;
    if (settings.duration <= 0) existing->influence = 1;
}

void CameraRig2D::RemoveCameraTarget(const Transform& target, float duration) {
    Target* found = Find(target.Owner());
    if (!found) return;
    if (duration > 0 && found->influence > 0)
        found->rate = -found->influence / duration;
    else
        targets_.erase(targets_.begin() + (found - targets_.data()));
}

void CameraRig2D::UpdateInfluences(float seconds) {
    for (Target& target : targets_) target.influence = std::min(1.0f, target.influence + target.rate * seconds);
    std::erase_if(targets_, [](const Target& t) { return !t.object || (t.rate < 0 && t.influence <= 0); });
}

Vec2 CameraRig2D::WeightedTarget(Vec2 camera) const {
    Vec2 pull, weight;
    for (const Target& target : targets_) {
        Vec2 position = target.object->GetTransform().Position().XY() + target.settings.offset;
        Vec2 influence{target.settings.horizontalInfluence * target.influence,
                       target.settings.verticalInfluence * target.influence};
        pull = pull + Vec2{influence.x * position.x, influence.y * position.y};
        weight = weight + influence;
    }
    return {Blend(camera.x, pull.x, weight.x), Blend(camera.y, pull.y, weight.y)};
}

Vec2 CameraRig2D::ClampToLimits(Vec2 position) const {
    return {ClampBetween(position.x, settings_.horizontalLimit.x, settings_.horizontalLimit.y),
            ClampBetween(position.y, settings_.verticalLimit.y, settings_.verticalLimit.x)};
}

Vec2 CameraRig2D::Approach(Vec2 from, Vec2 to, float seconds) const {
    auto step = [&](float a, float b, float speed) { return a + (b - a) * (1 - std::exp(-speed * seconds)); };
    return {step(from.x, to.x, settings_.followSpeed.x), step(from.y, to.y, settings_.followSpeed.y)};
}

void CameraRig2D::LateUpdate() {
    float seconds = Time::DeltaTime();
    UpdateInfluences(seconds);
    if (blockSmoothFollow_) return;
    Transform& transform = GetTransform();
    Vec3 position = transform.Position();
    targetPosition_ = ClampToLimits(WeightedTarget(position.XY()));
    Vec2 next = Approach(position.XY(), targetPosition_, seconds);
    transform.SetPosition({next.x, next.y, position.z});
}

}  // namespace Engine
