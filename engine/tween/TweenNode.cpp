#include "engine/tween/TweenNode.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace Engine::detail {
namespace {
// Negative and NaN durations from content count as 0.
float NonNegative(float seconds) { return std::max(0.0f, seconds); }
}  // namespace

TweenNode::TweenNode(float duration, TweenSettings settings)
    : _duration(NonNegative(duration)),
      _delay(NonNegative(settings.delay)),
      _unscaledTime(settings.unscaledTime),
      _hasTarget(bool(settings.target)),
      _hasUpdate(bool(settings.onUpdate)),
      _targetAddress(settings.target.Get()),
      _settings(std::make_unique<StoredSettings>(std::move(settings))),
      _link(MakePooled<TweenLink>()) {
    _link->node = this;
}

TweenNode::~TweenNode() {
    // Only an owner going away ends a tween here; its waiters end with their task scopes.
    _link->node = nullptr;
    if (IsActive()) SetStatus(TweenStatus::Killed);
}

void TweenNode::Complete() {
    SetStatus(TweenStatus::Completed);
    if (_settings->onComplete) _settings->onComplete();
    AnswerWaiters();
}

void TweenNode::Stop(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        try {
            Goto(Length());
        } catch (const std::exception& error) {
            Fail(error);
        }
    }
    Drop();
}

void TweenNode::Drop() {
    if (IsActive()) SetStatus(TweenStatus::Killed);
    AnswerWaiters();
}

void TweenNode::Fail(const std::exception& error) {
    if (_settings->id.empty())
        Log::Error("Tween callback failed: {0}", error.what());
    else
        Log::Error("Tween \"{0}\" callback failed: {1}", _settings->id, error.what());
    Drop();
}

void TweenNode::AnswerWaiters() {
    // Taken out first: an answered waiter resumes at once and may wait on this tween again.
    auto waiters = std::move(_link->waiters);
    _link->waiters.clear();
    for (auto& waiter : waiters) waiter.TrySetResult(Status() == TweenStatus::Completed);
}

void SequenceNode::Insert(double at, std::unique_ptr<TweenNode> tween) {
    tween->nested = true;
    double end = at + tween->Length();
    Place({at, std::move(tween), {}});
    SetDuration(std::max(Duration(), end));
}

void SequenceNode::Insert(double at, std::function<void()> callback) {
    Place({at, nullptr, std::move(callback)});
    SetDuration(std::max(Duration(), at));
}

void SequenceNode::Place(Item item) {
    _lastStart = item.at;
    auto after = std::upper_bound(_items.begin(), _items.end(), item.at,
                                  [](double at, const Item& other) { return at < other.at; });
    _items.insert(after, std::move(item));
}

void SequenceNode::Render(double time) {
    // By index, and the sequence re-checked after every call out: a callback may kill it.
    for (size_t i = 0; i < _items.size() && IsActive(); ++i) {
        if (time < _items[i].at) break;
        if (TweenNode* tween = _items[i].tween.get()) {
            if (tween->IsActive()) tween->Goto(time - _items[i].at);
        } else if (_items[i].callback) {
            // Taken out: it runs once.
            auto callback = std::exchange(_items[i].callback, nullptr);
            callback();
        }
    }
}

void SequenceNode::Drop() {
    for (Item& item : _items)
        if (item.tween) item.tween->Drop();
    TweenNode::Drop();
}

}  // namespace Engine::detail
