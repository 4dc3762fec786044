#pragma once
// The tweens themselves, as the TweenManager and sequences own them. Code outside engine/tween
// starts tweens through Tweens.h and holds Tween handles.
#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace Engine::detail {

// Frame times summed up in floating point can fall a hair short of a duration that is a whole
// number of frames; within this many seconds of its end a tween counts as there.
constexpr double EndTolerance = 1e-6;

// What a handle sees of its tween; outlives the tween, so an ended tween still reports how it ended.
struct TweenLink {
    TweenNode* node = nullptr;  // null once the tween is gone
    TweenStatus status = TweenStatus::Active;
    std::vector<TaskCompletionSource<bool>> waiters;
};

class TweenNode : public PooledObject {
public:
    TweenNode(float duration, TweenSettings settings);
    virtual ~TweenNode();
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    // Bookkeeping of the owner.
    int64_t createdFrame = 0;  // a tween does not advance in the frame that started it
    bool started = false;      // has set its value or waited for its delay
    bool nested = false;       // owned by a sequence
    uint64_t scope = 0;        // the serial of the task scope current when it was started

    const std::shared_ptr<TweenLink>& Link() const { return _link; }
    const TweenSettings& Settings() const { return *_settings; }
    TweenStatus Status() const { return _status; }
    bool IsActive() const { return _status == TweenStatus::Active; }
    bool UnscaledTime() const { return _unscaledTime; }
    // Seconds from start to end, delay included.
    double Length() const { return _delay + _duration; }
    bool TargetLost() const { return _hasTarget && _settings->target.Expired(); }
    // Started with `target`, which still exists. The address is compared first, so that a kill
    // passing over every tween reads only what a frame reads.
    bool HasTarget(const Trackable& target) const { return _targetAddress == &target && _settings->target == &target; }

    // The manager's steps: time goes on by `seconds`. Callbacks may throw; the caller then Fails.
    void Advance(double seconds) {
        _elapsed += seconds;
        Goto(_elapsed);
    }
    // Jumps to `position` seconds from the start (clamped to Length), sets the value and calls the
    // callbacks that are due. Callbacks may throw; the caller then Fails.
    void Goto(double position);
    // Kill, or complete then kill; see Tween::Kill.
    void Stop(bool complete);
    // Logs the error of a callback and drops the tween.
    void Fail(const std::exception& error);
    // Ends the tween as killed unless it already ended, and answers its waiters.
    virtual void Drop();

protected:
    // Sets the value for `time` seconds into the tween proper (0 to duration).
    virtual void Render(double time) = 0;
    float Progress(double time) const { return Evaluate(_ease, _duration > 0 ? float(time / _duration) : 1.0f); }
    double Duration() const { return _duration; }
    // Sequences grow as they are built.
    void SetDuration(double duration) { _duration = duration; }
    void AnswerWaiters();

private:
    friend class ::Engine::TweenManager;
    void SetStatus(TweenStatus status) { _status = _link->status = status; }
    void Complete();

    // A frame reads only these and the typed value of ValueTween, which then share two cache lines;
    // the settings are read when the tween ends or is looked for.
    double _elapsed = 0;
    double _duration;  // double: a long sequence must end exactly where its last part does
    float _delay;
    TweenStatus _status = TweenStatus::Active;  // also in the link, for the handles
    Ease _ease = Ease::Linear;                  // resolved by the manager
    bool _unscaledTime;
    bool _hasTarget;
    bool _hasUpdate;
    const Trackable* _targetAddress;  // may have died: see HasTarget
    struct StoredSettings : TweenSettings, PooledObject {
        explicit StoredSettings(TweenSettings settings) : TweenSettings(std::move(settings)) {}
    };
    std::unique_ptr<StoredSettings> _settings;
    std::shared_ptr<TweenLink> _link;
};

// Inline: every running tween passes here every frame.
inline void TweenNode::Goto(double position) {
    started = true;
    if (TargetLost()) return Drop();
    if (position < _delay) return;
    double time = std::min(position - _delay, _duration);
    bool atEnd = time >= _duration - EndTolerance;
    Render(atEnd ? _duration : time);
    // Each callback may have stopped the tween.
    if (!IsActive()) return;
    if (_hasUpdate) _settings->onUpdate();
    if (atEnd && IsActive()) Complete();
}

// A value read by a getter when the tween starts and written by a setter on every step.
template <class T, class Getter, class Setter>
class ValueTween final : public TweenNode {
public:
    ValueTween(Getter get, Setter set, T end, float duration, TweenSettings settings)
        : TweenNode(duration, std::move(settings)), _get(std::move(get)), _set(std::move(set)), _end(end) {}

protected:
    void Render(double time) override {
        if (!_begun) {
            _start = _get();
            _begun = true;
        }
        _set(time >= Duration() ? _end : Lerp(_start, _end, Progress(time)));
    }

private:
    Getter _get;
    Setter _set;
    T _start{};
    T _end;
    bool _begun = false;
};

class SequenceNode final : public TweenNode {
public:
    explicit SequenceNode(TweenSettings settings) : TweenNode(0, std::move(settings)) {}

    void Insert(double at, std::unique_ptr<TweenNode> tween);
    void Insert(double at, std::function<void()> callback);
    void Extend(double seconds) { SetDuration(Duration() + seconds); }
    double End() const { return Duration(); }
    double LastStart() const { return _lastStart; }
    void Drop() override;

protected:
    void Render(double time) override;

private:
    struct Item {
        double at;
        std::unique_ptr<TweenNode> tween;  // either a tween
        std::function<void()> callback;    // or a callback, emptied once called
    };
    void Place(Item item);

    std::vector<Item> _items;  // by start time, equal times in the order added
    double _lastStart = 0;
};

}  // namespace Engine::detail
