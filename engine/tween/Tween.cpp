/*
 * Lets handles query, stop and await a tween through a shared link, and builds sequences. The link
 * carries the status and the waiters, while its node pointer may be null, in which case Kill does
 * nothing and building throws. The sequence calls check Editable first and then place a part at a
 * time in seconds.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

// An empty handle reads as a killed tween: nothing is running.
TweenStatus Tween::Status() const { return _link ? _link->status : TweenStatus::Killed; }

detail::TweenNode* Tween::Node() const { return _link ? _link->node : nullptr; }

void Tween::Kill(bool complete) {
    if (detail::TweenNode* node = Node()) node->Stop(complete);
}

Task<bool> Tween::WaitForCompletion() const {
    // An ended tween answers at once, and an empty handle gives false.
    if (!IsActive()) return FromResult(Status() == TweenStatus::Completed);
    return _link->waiters.emplace_back().GetTask();
}

namespace {
// A null node fails as well, so callers may dereference whatever passes.
bool Unstarted(const detail::TweenNode* node) { return node && node->IsActive() && !node->started && !node->nested; }
}  // namespace

detail::SequenceNode& Sequence::Editable() const {
    if (!Unstarted(Node())) throw std::logic_error("A sequence can only be built before it starts.");
    return static_cast<detail::SequenceNode&>(*Node());
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    detail::SequenceNode& sequence = Editable();
    detail::TweenNode* node = tween.Node();
    // The second test keeps a sequence from being inserted into itself.
    if (!Unstarted(node) || node == &sequence)
        throw std::logic_error("Only a tween that has not started can join a sequence.");
    // Released only after both checks, so a rejected tween stays with the manager.
    sequence.Insert(std::max(0.0f, seconds), TweenManager::Current().Release(*node));
    return *this;
}

// If the sequence ends at 1.5, the tween is placed at 1.5.
Sequence& Sequence::Append(const Tween& tween) { return Insert(float(Editable().End()), tween); }
Sequence& Sequence::Join(const Tween& tween) { return Insert(float(Editable().LastStart()), tween); }

Sequence& Sequence::AppendInterval(float seconds) {
    Editable().Extend(std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(float(Editable().End()), std::move(callback));
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    Editable().Insert(std::max(0.0f, seconds), std::move(callback));
    return *this;
}

}  // namespace Engine
