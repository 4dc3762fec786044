#pragma once
// Owns and steps the running tweens; the Host has one and updates it once per frame after the
// delayed calls. Tweens are started through Tweens.h, on the newest manager that still exists.
#include "engine/core/ScopedCurrent.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class TaskScope;
class Trackable;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Current();

    // Steps every tween by the frame's scaled (or, when it asks, unscaled) seconds. A tween started
    // during a frame first moves on the next one: the time of the frame in progress had passed
    // before it started.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Takes over a new tween; the starters of Tweens.h call it.
    Tween Add(std::unique_ptr<detail::TweenNode> tween);
    Sequence AddSequence(TweenSettings settings);
    // Hands a tween that has not started over to a sequence.
    std::unique_ptr<detail::TweenNode> Release(detail::TweenNode& tween);

    // Stops every running tween of the target, or with the id, as Tween::Kill does (sequences by
    // their own target or id; a tween inside one only with it). Tweens that the callbacks of
    // completed ones start live on. Returns how many were stopped.
    int Kill(const Trackable& target, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    // The same for every tween started while `scope` was current, that is by its tasks or by what
    // they called: a level's timers end with the level's tasks, whatever they are attached to.
    int KillStartedIn(const TaskScope& scope, bool complete = false);

    // The curve of tweens that do not choose one.
    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

    // Tweens still running or waiting for their delay, sequences counted once.
    size_t ActiveCount() const;

private:
    template <class Match>
    int KillWhere(const Match& match, bool complete);
    void Compact();

    std::vector<std::unique_ptr<detail::TweenNode>> _tweens;  // in the order started; null: released
    std::vector<std::unique_ptr<detail::TweenNode>> _ended;   // reused by Compact
    Ease _defaultEase = Ease::OutQuad;
    ScopedCurrent<TweenManager> _current{*this};
};

}  // namespace Engine
