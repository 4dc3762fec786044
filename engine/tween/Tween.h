#pragma once
// Handles to tweens and the settings a tween starts with. The TweenManager owns every tween; a
// handle only observes and controls one, and stays safe to use after the tween has ended.
//
//   Tweens::LocalScale(icon, {1, 1, 1}, 0.5f, {.ease = Ease::OutBack});
//   Tweens::To(getter, setter, size, 0.3f, {.ease = Ease::Linear, .id = "camera_scale",
//                                           .onUpdate = [this] { ComputeResolution(); }});
//   Tweens::Kill("camera_scale");  // stops where it is, no completion callback
#include "engine/core/Weak.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

struct TweenSettings {
    std::optional<Ease> ease{};  // unset: the manager's default (OutQuad unless changed); unused by sequences
    float delay = 0;           // seconds before the tween starts (and reads its start value)
    // True: advances with unscaled time, so a time scale of 0 does not freeze it. A tween inside a
    // sequence follows the sequence's time instead.
    bool unscaledTime = false;
    std::string id{};          // for Kill(id); empty: none
    Weak<Trackable> target{};  // for Kill(target); once it is destroyed the tween is dropped unseen
    std::function<void()> onUpdate{};    // after every step, the value already set
    std::function<void()> onComplete{};  // when it reaches its end; never when killed
};

enum class TweenStatus : uint8_t { Active, Completed, Killed };

class TweenManager;

namespace detail {
class TweenNode;
class SequenceNode;
struct TweenLink;
}  // namespace detail

class Tween {
public:
    Tween() = default;

    TweenStatus Status() const;
    // Waiting for its delay or running.
    bool IsActive() const { return Status() == TweenStatus::Active; }
    // Stops the tween where it is (no completion callback), or with `complete` first jumps to its
    // end and completes it. Nothing happens to a tween that already ended.
    void Kill(bool complete = false);
    // Completes when the tween ends: true when it reached its end, false when it was killed or
    // its target was destroyed.
    Task<bool> WaitForCompletion() const;

protected:
    friend class TweenManager;
    friend class Sequence;
    explicit Tween(std::shared_ptr<detail::TweenLink> link) : _link(std::move(link)) {}
    detail::TweenNode* Node() const;

    std::shared_ptr<detail::TweenLink> _link;
};

// A timeline of tweens, intervals and callbacks, itself a tween. Build it in the frame it was
// created, from tweens that have not started yet: each added tween leaves the manager and is run
// by the sequence from then on (kill the sequence, not its parts, by target or id).
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end of the sequence.
    Sequence& Append(const Tween& tween);
    // At the same time as the tween or callback added last.
    Sequence& Join(const Tween& tween);
    // At `seconds` from the start of the sequence.
    Sequence& Insert(float seconds, const Tween& tween);
    // Moves the end of the sequence on by `seconds`.
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);

private:
    friend class TweenManager;
    explicit Sequence(std::shared_ptr<detail::TweenLink> link) : Tween(std::move(link)) {}
    detail::SequenceNode& Editable() const;
};

}  // namespace Engine
