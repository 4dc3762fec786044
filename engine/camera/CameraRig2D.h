#pragma once
// The 2D camera rig. It moves the object it sits on (the camera's) towards the weighted midpoint of
// its targets, smoothly and on scaled time, once per frame after the targets have moved
// (LateUpdate, so tweened targets are followed in the same frame). One rig is current at a time,
// reachable through CameraRig2D::Current().
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <limits>
#include <vector>

namespace Engine {

class GameObject;

struct CameraRig2DSettings {
    // Per axis, per second: the gap to the target shrinks to e^-speed of itself each second.
    // 0 keeps the axis still.
    Vec2 followSpeed{4, 4};
    // (left, right): the range of the target's x.
    Vec2 horizontalLimit{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()};
    // (top, bottom): the range of the target's y.
    Vec2 verticalLimit{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
};

struct CameraTargetSettings {
    // Pull on each axis at full strength. Influences add up: below a total of 1 part of the pull
    // stays with the camera's own position, so a lone target at 0.5 is followed at half the pace.
    float horizontalInfluence = 1;
    float verticalInfluence = 1;
    float duration = 0;  // seconds of scaled time for the influence to grow from 0 to full
    Vec2 offset{};       // added to the target's world position
};

class CameraRig2D : public ComponentOf<CameraRig2D> {
public:
    explicit CameraRig2D(CameraRig2DSettings settings = {}) : _settings(settings) {}

    // The rig that woke last and still exists; null when there is none.
    static CameraRig2D* Current();

    // Adding a target the rig already has updates its settings and grows it from where it stands.
    void AddCameraTarget(Transform& target, CameraTargetSettings settings = {});
    // Shrinks the target's influence to 0 over `duration` seconds, then drops it (at once for 0).
    void RemoveCameraTarget(const Transform& target, float duration = 0);
    void RemoveAllCameraTargets() { _targets.clear(); }
    size_t TargetCount() const { return _targets.size(); }

    // While set, the rig leaves the camera wherever it was put. The rig starts unblocked: the flag
    // is cleared when it wakes, not at its first frame, so that a script that put the camera on
    // that frame (before the rig's Start) gets the same picture as one that did so later.
    bool IsBlockSmoothFollow() const { return _blockSmoothFollow; }
    void SetBlockSmoothFollow(bool block) { _blockSmoothFollow = block; }
    Vec2 HorizontalLimit() const { return _settings.horizontalLimit; }
    void SetHorizontalLimit(Vec2 limit) { _settings.horizontalLimit = limit; }
    Vec2 VerticalLimit() const { return _settings.verticalLimit; }
    void SetVerticalLimit(Vec2 limit) { _settings.verticalLimit = limit; }

    // Where the last movement update headed, limits applied.
    Vec2 TargetPosition() const { return _targetPosition; }

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Target {
        Weak<GameObject> object;
        CameraTargetSettings settings;
        float influence = 0;  // 0..1 of the settings' influences
        float rate = 0;       // influence change per second; negative while being removed
    };

    void UpdateInfluences(float seconds);
    Vec2 WeightedTarget(Vec2 camera) const;
    Vec2 ClampToLimits(Vec2 position) const;
    Vec2 Approach(Vec2 from, Vec2 to, float seconds) const;
    Target* Find(const GameObject& object);

    CameraRig2DSettings _settings;
    std::vector<Target> _targets;
    bool _blockSmoothFollow = false;
    Vec2 _targetPosition;
};

}  // namespace Engine
