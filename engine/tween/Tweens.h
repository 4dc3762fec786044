#pragma once
// Starting and stopping tweens on the running Host's TweenManager.
//
// Over a getter and a setter, any value with a Lerp (float, Vec3, Color) can be tweened; a starter
// for another property is one line on top (the target is what makes it safe):
//   Tween Fade(CanvasGroup& group, float alpha, float duration, TweenSettings settings = {}) {
//       return Tweens::To(group, [&group] { return group.Alpha(); },
//                         [&group](float a) { group.SetAlpha(a); }, alpha, duration, std::move(settings));
//   }
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

#include <concepts>
#include <memory>
#include <string_view>
#include <type_traits>

namespace Engine {

class TaskScope;
class Transform;

namespace Tweens {

TweenManager& Manager();

template <class Getter>
using ValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

// From what `get` returns when the tween starts (after its delay) to `end`, written with `set`
// on every step. Without a target, whatever the getter and setter refer to must outlive the tween.
template <std::invocable Getter, class Setter>
    requires std::invocable<Setter&, ValueOf<Getter>>
Tween To(Getter get, Setter set, std::type_identity_t<ValueOf<Getter>> end, float duration, TweenSettings settings = {}) {
    using Node = detail::ValueTween<ValueOf<Getter>, Getter, Setter>;
    return Manager().Add(std::make_unique<Node>(std::move(get), std::move(set), end, duration, std::move(settings)));
}

// The same on a property of `target`: the tween is dropped, unseen, once the target is destroyed.
template <std::invocable Getter, class Setter>
    requires std::invocable<Setter&, ValueOf<Getter>>
Tween To(Trackable& target, Getter get, Setter set, std::type_identity_t<ValueOf<Getter>> end, float duration,
         TweenSettings settings = {}) {
    settings.target = &target;
    return To(std::move(get), std::move(set), end, duration, std::move(settings));
}

// A float from `from` to `to`, handed to `set` on every step.
template <class Setter>
    requires std::invocable<Setter&, float>
Tween Value(float from, float to, float duration, Setter set, TweenSettings settings = {}) {
    return To([from] { return from; }, std::move(set), to, duration, std::move(settings));
}

// Transform properties; the target is the transform's GameObject, whatever `settings` says.
Tween Position(Transform& transform, Vec3 end, float duration, TweenSettings settings = {});
Tween LocalPosition(Transform& transform, Vec3 end, float duration, TweenSettings settings = {});
Tween LocalScale(Transform& transform, Vec3 end, float duration, TweenSettings settings = {});

// An empty sequence to build on (see Sequence).
Sequence CreateSequence(TweenSettings settings = {});

// See TweenManager::Kill.
int Kill(const Trackable& target, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillStartedIn(const TaskScope& scope, bool complete = false);

}  // namespace Tweens
}  // namespace Engine
