#include "game/views/GameView.h"

#include "engine/audio/AudioKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/views/BackKey.h"
#include "runtime/timeline/TimelineTrace.h"

namespace Game::Views {

using Quill::Timeline::TimelineTrace;

void GameView::Show() {
    BaseView::Show();
    _shown = true;
    if (_back) HoldKeys(*this, true);
    TimelineTrace::Emit("viewShown", {{"view", std::string_view(Owner().Name())}});
}

// A view starts visible in its scene file until its presenter hides it: only a hide after a show
// is news to a watching tool.
void GameView::Hide() {
    const bool wasShown = _shown && IsShowing();
    BaseView::Hide();
    _shown = false;
    HoldKeys(*this, false);
    if (wasShown) TimelineTrace::Emit("viewHidden", {{"view", std::string_view(Owner().Name())}});
}

bool GameView::OnKey(Engine::Key key) { return IsShowing() && PressBack(key, _back); }

void GameView::Wire(const Engine::Weak<Engine::Button>& button, Engine::UiEvent<>& event, std::function<void()> before) {
    Engine::Button* target = button.Get();
    if (!target) return;
    // The button is a child of the view, so the listener goes with the view's objects.
    target->OnClick().AddListener([this, &event, name = target->Owner().Name(), before = std::move(before)] {
        TimelineTrace::Emit("buttonPressed", {{"view", std::string_view(Owner().Name())}, {"button", std::string_view(name)}});
        if (before) before();
        event.Invoke();
    });
}

void GameView::FadeInGroup(float seconds) {
    Engine::CanvasGroup& group = Group();
    group.SetAlpha(0);
    Engine::Tweens::Fade(group, 1, seconds);
}

void GameView::PlaySound(std::string_view name) {
    if (Engine::AudioKit::Exists()) Engine::AudioKit::Current().Play(name, 1);
}

}  // namespace Game::Views
