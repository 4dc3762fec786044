#include "engine/tween/TweenManager.h"

#include "engine/tasks/TaskScope.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <stdexcept>

namespace Engine {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() {
    TweenManager* current = ScopedCurrent<TweenManager>::Get();
    assert(current && "no Host exists");
    return *current;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    int64_t frame = Time::FrameCount();
    size_t ended = 0;
    // By index over the tweens of earlier frames: callbacks may start tweens, which are appended.
    size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenNode* tween = _tweens[i].get();
        if (tween && tween->IsActive() && tween->createdFrame < frame) {
            try {
                tween->Advance(tween->UnscaledTime() ? unscaledDeltaTime : deltaTime);
            } catch (const std::exception& error) {
                tween->Fail(error);
            }
        }
        if (!tween || !tween->IsActive()) ++ended;
    }
    if (ended) Compact();
}

Tween TweenManager::Add(std::unique_ptr<detail::TweenNode> tween) {
    tween->_ease = tween->Settings().ease.value_or(_defaultEase);
    tween->createdFrame = Time::FrameCount();
    tween->scope = detail::CurrentScopeSerial();
    Tween handle(tween->Link());
    _tweens.push_back(std::move(tween));
    return handle;
}

Sequence TweenManager::AddSequence(TweenSettings settings) {
    return Sequence(Add(std::make_unique<detail::SequenceNode>(std::move(settings)))._link);
}

std::unique_ptr<detail::TweenNode> TweenManager::Release(detail::TweenNode& tween) {
    // A tween joins a sequence right after it was started, so it is near the end. Its slot stays,
    // empty, until the next compaction: a frame's loop may be running over the list.
    for (size_t i = _tweens.size(); i-- > 0;)
        if (_tweens[i].get() == &tween) return std::move(_tweens[i]);
    throw std::logic_error("The tween is not run by this tween manager.");
}

template <class Match>
int TweenManager::KillWhere(const Match& match, bool complete) {
    int killed = 0;
    size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenNode* tween = _tweens[i].get();
        if (!tween || !tween->IsActive() || !match(*tween)) continue;
        tween->Stop(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Kill(const Trackable& target, bool complete) {
    return KillWhere([&](const detail::TweenNode& tween) { return tween.HasTarget(target); }, complete);
}

int TweenManager::Kill(std::string_view id, bool complete) {
    if (id.empty()) return 0;  // tweens without an id are not a group
    return KillWhere([&](const detail::TweenNode& tween) { return tween.Settings().id == id; }, complete);
}

int TweenManager::KillStartedIn(const TaskScope& scope, bool complete) {
    return KillWhere([serial = scope.Serial()](const detail::TweenNode& tween) { return tween.scope == serial; },
                     complete);
}

size_t TweenManager::ActiveCount() const {
    return size_t(std::ranges::count_if(_tweens, [](auto& tween) { return tween && tween->IsActive(); }));
}

void TweenManager::Compact() {
    // Ended tweens are moved out of the list before they are destroyed: what their callbacks
    // captured goes with them, and its destructors may start tweens.
    for (auto& tween : _tweens)
        if (tween && !tween->IsActive()) _ended.push_back(std::move(tween));
    std::erase_if(_tweens, [](auto& tween) { return !tween; });
    _ended.clear();
}

}  // namespace Engine
