#pragma once
// The tweens themselves, as the TweenManager and sequences own them. Code outside engine/tween
// starts tweens through Tweens.h and holds Tween handles.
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

class TweenNode {
public:
    TweenNode(float duration, TweenSettings settings);
    virtual ~TweenNode();
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    // Bookkeeping of the owner.
    int64_t createdFrame = 0;  // a tween does not advance in the frame that started it
    bool started = false;      // has set its value or waited for its delay
    bool nested = false;       // owned by a sequence

    const std::shared_ptr<TweenLink>& Link() const { return link_; }
    const TweenSettings& Settings() const { return *settings_; }
    TweenStatus Status() const { return status_; }
    bool IsActive() const { return status_ == TweenStatus::Active; }
    bool UnscaledTime() const { return unscaledTime_; }
    // Seconds from start to end, delay included.
    double Length() const { return delay_ + duration_; }
    bool TargetLost() const { return hasTarget_ && settings_->target.Expired(); }

    // The manager's steps: time goes on by `seconds`. Callbacks may throw; the caller then Fails.
    void Advance(double seconds) {
        elapsed_ += seconds;
        Goto(elapsed_);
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
    float Progress(double time) const { return Evaluate(ease_, duration_ > 0 ? float(time / duration_) : 1.0f); }
    double Duration() const { return duration_; }
    // Sequences grow as they are built.
    void SetDuration(double duration) { duration_ = duration; }
    void AnswerWaiters();

private:
    friend class ::Engine::TweenManager;
    void SetStatus(TweenStatus status) { status_ = link_->status = status; }
    void Complete();

    // A frame reads only these and the typed value of ValueTween, which then share two cache lines;
    // the settings are read when the tween ends or is looked for.
    double elapsed_ = 0;
    double duration_;  // double: a long sequence must end exactly where its last part does
    float delay_;
    TweenStatus status_ = TweenStatus::Active;  // also in the link, for the handles
    Ease ease_ = Ease::Linear;                  // resolved by the manager
    bool unscaledTime_;
    bool hasTarget_;
    bool hasUpdate_;
    std::unique_ptr<TweenSettings> settings_;
    std::shared_ptr<TweenLink> link_;
};

// Inline: every running tween passes here every frame.
inline void TweenNode::Goto(double position) {
    started = true;
    if (TargetLost()) return Drop();
    if (position < delay_) return;
    double time = std::min(position - delay_, duration_);
    bool atEnd = time >= duration_ - EndTolerance;
    Render(atEnd ? duration_ : time);
    // Each callback may have stopped the tween.
    if (!IsActive()) return;
    if (hasUpdate_) settings_->onUpdate();
    if (atEnd && IsActive()) Complete();
}

// A value read by a getter when the tween starts and written by a setter on every step.
template <class T, class Getter, class Setter>
class ValueTween final : public TweenNode {
public:
    ValueTween(Getter get, Setter set, T end, float duration, TweenSettings settings)
        : TweenNode(duration, std::move(settings)), get_(std::move(get)), set_(std::move(set)), end_(end) {}

protected:
    void Render(double time) override {
        if (!begun_) {
            start_ = get_();
            begun_ = true;
        }
        set_(time >= Duration() ? end_ : Lerp(start_, end_, Progress(time)));
    }

private:
    Getter get_;
    Setter set_;
    T start_{};
    T end_;
    bool begun_ = false;
};

class SequenceNode final : public TweenNode {
public:
    explicit SequenceNode(TweenSettings settings) : TweenNode(0, std::move(settings)) {}

    void Insert(double at, std::unique_ptr<TweenNode> tween);
    void Insert(double at, std::function<void()> callback);
    void Extend(double seconds) { SetDuration(Duration() + seconds); }
    double End() const { return Duration(); }
    double LastStart() const { return lastStart_; }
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

    std::vector<Item> items_;  // by start time, equal times in the order added
    double lastStart_ = 0;
};

}  // namespace Engine::detail
