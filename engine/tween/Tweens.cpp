/*
 * Starts transform tweens and sequences and stops tweens on whichever manager is current at the
 * call; the transform starters share one helper that wraps a getter and a setter.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine::Tweens {
namespace {
Tween TransformTween(Transform& transform, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3), Vec3 end,
                     float duration, TweenSettings settings) {
    // Both lambdas are kept in the tween and run on later frames, each step first checking that
    // the owner still exists.
    Transform* t = &transform;
    return To(
        transform.Owner(), [t, get] { return (t->*get)(); }, [t, set](Vec3 value) { (t->*set)(value); }, end,
        duration, std::move(settings));
}
}  // namespace

TweenManager& Manager() { return TweenManager::Current(); }

// The start is read on the first step past the delay, so moves made while waiting count.
Tween Position(Transform& transform, Vec3 end, float duration, TweenSettings settings) {
    return TransformTween(transform, &Transform::Position, &Transform::SetPosition, end, duration, std::move(settings));
}

Tween LocalPosition(Transform& transform, Vec3 end, float duration, TweenSettings settings) {
    return TransformTween(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, end, duration,
                          std::move(settings));
}

Tween LocalScale(Transform& transform, Vec3 end, float duration, TweenSettings settings) {
    return TransformTween(transform, &Transform::LocalScale, &Transform::SetLocalScale, end, duration,
                          std::move(settings));
}

// Duration starts at 0 and grows with each part; left empty and without delay, it completes on its
// first step.
Sequence CreateSequence(TweenSettings settings) { return Manager().AddSequence(std::move(settings)); }

int Kill(const Trackable& target, bool complete) { return Manager().Kill(target, complete); }
// An empty id stops nothing and returns 0.
int Kill(std::string_view id, bool complete) { return Manager().Kill(id, complete); }
int KillStartedIn(const TaskScope& scope, bool complete) { return Manager().KillStartedIn(scope, complete); }

}  // namespace Engine::Tweens
