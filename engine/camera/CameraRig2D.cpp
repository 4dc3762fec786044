/*
 * Follows weighted targets with a camera. Each LateUpdate first advances the influences and drops
 * finished or destroyed targets, then blends the rest into one point, clamps it to the limits and
 * eases the camera towards it. That order matters, because the blend dereferences each target's
 * object without a check. The current rig is shared through one weak reference.
 */
#include "engine/camera/CameraRig2D.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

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
    // With a weight of 2 and targets at 0 and 10, pull is 10 and the result is 5 wherever the
    // camera is. With no targets both sums are 0 and the camera's own position comes back.
    return camera + (pull - weight * camera) / std::max(1.0f, weight);
}

}  // namespace

CameraRig2D* CameraRig2D::Current() { return current.Get(); }

void CameraRig2D::Awake() {
    if (CameraRig2D* other = current.Get(); other && other != this)
        Log::Warning("A second camera rig woke on {0}; it replaces the one on {1}", Owner().Name(),
                     other->Owner().Name());
    current = this;
    _blockSmoothFollow = false;
    _targetPosition = GetTransform().Position().XY();
}

void CameraRig2D::OnDestroy() {
    // A rig that has already been replaced must not clear its successor.
    if (current == this) current.Reset();
}

void CameraRig2D::RemapReferences(const CloneMap& map) {
    for (Target& target : _targets) map.Remap(target.object);
}

// The pointer goes into `_targets`, so adding or erasing a target invalidates it.
CameraRig2D::Target* CameraRig2D::Find(const GameObject& object) {
    auto it = std::find_if(_targets.begin(), _targets.end(), [&](const Target& t) { return t.object == &object; });
    return it == _targets.end() ? nullptr : &*it;
}

void CameraRig2D::AddCameraTarget(Transform& target, CameraTargetSettings settings) {
    Target* existing = Find(target.Owner());
    if (!existing) {
        existing = &_targets.emplace_back();
        existing->object = &target.Owner();
    }
    existing->settings = settings;
    // A positive rate also turns around a target that was fading out. With no duration the rate is
    // 0 and the influence jumps to 1.
    existing->rate = settings.duration > 0 ? 1 / settings.duration : 0;
    if (settings.duration <= 0) existing->influence = 1;
}

void CameraRig2D::RemoveCameraTarget(const Transform& target, float duration) {
    Target* found = Find(target.Owner());
    if (!found) return;
    // The fade starts from the present influence: 0.5 over 2 seconds gives a rate of -0.25.
    if (duration > 0 && found->influence > 0)
        found->rate = -found->influence / duration;
    else
        _targets.erase(_targets.begin() + (found - _targets.data()));
}

void CameraRig2D::UpdateInfluences(float seconds) {
    for (Target& target : _targets) target.influence = std::min(1.0f, target.influence + target.rate * seconds);
    // The rate test spares a new target still at 0, for instance when no scaled time has passed.
    std::erase_if(_targets, [](const Target& t) { return !t.object || (t.rate < 0 && t.influence <= 0); });
}

Vec2 CameraRig2D::WeightedTarget(Vec2 camera) const {
    Vec2 pull, weight;
    for (const Target& target : _targets) {
        Vec2 position = target.object->GetTransform().Position().XY() + target.settings.offset;
        Vec2 influence{target.settings.horizontalInfluence * target.influence,
                       target.settings.verticalInfluence * target.influence};
        pull = pull + Vec2{influence.x * position.x, influence.y * position.y};
        weight = weight + influence;
    }
    return {Blend(camera.x, pull.x, weight.x), Blend(camera.y, pull.y, weight.y)};
}

Vec2 CameraRig2D::ClampToLimits(Vec2 position) const {
    return {ClampBetween(position.x, _settings.horizontalLimit.x, _settings.horizontalLimit.y),
            ClampBetween(position.y, _settings.verticalLimit.y, _settings.verticalLimit.x)};
}

Vec2 CameraRig2D::Approach(Vec2 from, Vec2 to, float seconds) const {
    // The exponential makes the pace independent of the frame rate: for a fixed target, two half
    // steps land where one full step does.
    auto step = [&](float a, float b, float speed) { return a + (b - a) * (1 - std::exp(-speed * seconds)); };
    return {step(from.x, to.x, _settings.followSpeed.x), step(from.y, to.y, _settings.followSpeed.y)};
}

void CameraRig2D::LateUpdate() {
    float seconds = Time::DeltaTime();
    UpdateInfluences(seconds);
    // Influences keep fading while the rig is blocked, but the camera and `_targetPosition` stay
    // as they are.
    if (_blockSmoothFollow) return;
    Transform& transform = GetTransform();
    Vec3 position = transform.Position();
    // Only the goal is clamped, so a camera outside the limits glides back in rather than jumping.
    _targetPosition = ClampToLimits(WeightedTarget(position.XY()));
    Vec2 next = Approach(position.XY(), _targetPosition, seconds);
    transform.SetPosition({next.x, next.y, position.z});
}

}  // namespace Engine
