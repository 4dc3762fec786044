/*
 * Shows level numbers and a progress bar driven by messenger events. InGamePresenter subscribes
 * when it is shown and drops both subscriptions when it is hidden, so it hears events only in
 * between. Its handlers pass the values to the view, which skips a label or image that is not
 * there.
 */
#include "game/views/InGameView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTweens.h"
#include "data/extensions/EventKey.h"
#include "framework/services/Messenger.h"

#include <string>

namespace Game::Views {

using Kestra::EventSystem::Callback;
namespace EventKey = Kestra::EventSystem::EventKey;

void InGameView::Register() {
    Engine::ComponentType<InGameView>("InGameView")
        .Ref("labelCurrentLevel", &InGameView::labelCurrentLevel)
        .Ref("labelNextLevel", &InGameView::labelNextLevel)
        .Ref("progressCurrentLevel", &InGameView::progressCurrentLevel);
}

void InGameView::SetLabelCurrentLevel(int32_t level) {
    if (Engine::Label* label = labelCurrentLevel.Get()) label->SetText(std::to_string(level));
}

void InGameView::SetLabelNextLevel(int32_t level) {
    if (Engine::Label* label = labelNextLevel.Get()) label->SetText(std::to_string(level));
}

void InGameView::SetProgressCurrentLevel(float progress) {
    Engine::Image* bar = progressCurrentLevel.Get();
    if (!bar) return;
    // Progress can change again within the half second of the last tween; without this, two tweens
    // would write the same fill amount.
    Engine::Tweens::Kill(*bar);
    Engine::Tweens::FillAmount(*bar, progress, 0.5f);
}

void InGameView::ResetProgress() {
    if (Engine::Image* bar = progressCurrentLevel.Get()) {
        Engine::Tweens::Kill(*bar);
        bar->SetFillAmount(0);
    }
}

float InGameView::Progress() const {
    // While a tween runs this is the fill reached so far, not the value it is heading for; without
    // a bar it is 0.
    const Engine::Image* bar = progressCurrentLevel.Get();
    return bar ? bar->FillAmount() : 0;
}

void InGamePresenter::AddViews() { view = AddView<InGameView>(true); }

void InGamePresenter::OnShow() {
    // Emptied before subscribing, so the bar does not start from the fill of an earlier showing.
    if (view) view->ResetProgress();
    _levelStart = {EventKey::LevelStart, Callback<int32_t>(*this, &InGamePresenter::OnLevelStart)};
    _progress = {EventKey::LevelProgressChange, Callback<float>(*this, &InGamePresenter::OnLevelProgressChange)};
}

void InGamePresenter::OnHide() {
    _levelStart.Reset();
    _progress.Reset();
}

void InGamePresenter::OnLevelStart(int32_t level) {
    if (!view) return;
    // The event's level counts from zero and the labels from one: level 0 shows 1 and 2.
    view->SetLabelCurrentLevel(level + 1);
    view->SetLabelNextLevel(level + 2);
}

void InGamePresenter::OnLevelProgressChange(float progress) {
    if (view) view->SetProgressCurrentLevel(progress);
}

}  // namespace Game::Views
