/*
 * Orders open dialogs by a shared counter and drives the animated dialog's pop as a timer. Show
 * and Hide restart the timer, Update advances it, and Pose turns it into opacity and scale until a
 * finished pop-out calls OnHideComplete.
 */
#include "framework/ui/BaseModalDialog.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/scenes/PoolService.h"

#include <algorithm>

namespace Kestra::UI {

void BaseModalDialog::Show() {
    if (!_open) {
        _open = true;
        ++_additionalSortOrder;
    }
    if (auto* canvas = Owner().GetComponent<Engine::Canvas>()) {
        if (!_baseSortingOrder) _baseSortingOrder = canvas->SortingOrder();
        // With a template order of 10 and one dialog already open, the counter is 2 and this
        // dialog gets 12.
        canvas->SetSortingOrder(*_baseSortingOrder + _additionalSortOrder);
    }
}

void BaseModalDialog::Hide() {
    if (!_open) return;
    _open = false;
    --_additionalSortOrder;
}

// The qualified call bypasses overrides, so destroying an animated dialog starts no pop-out.
void BaseModalDialog::OnDestroy() { BaseModalDialog::Hide(); }

void SimpleAnimModalDialog::Show() {
    BaseModalDialog::Show();
    _isHiding = false;
    if (Engine::CanvasGroup* canvasGroup = group.Get()) {
        // A pooled dialog comes back from its last hide not interactable.
        canvasGroup->SetInteractable(true);
        canvasGroup->SetBlocksTouches(true);
    }
    StartPop();
}

void SimpleAnimModalDialog::Hide() {
    if (_isHiding) return;
    BaseModalDialog::Hide();
    _isHiding = true;
    if (Engine::CanvasGroup* canvasGroup = group.Get()) {
        canvasGroup->SetInteractable(false);
        canvasGroup->SetBlocksTouches(false);
    }
    StartPop();
}

void SimpleAnimModalDialog::StartPop() {
    _popping = true;
    _popElapsed = 0;
    // Posing at once applies the starting look before the next Update. With a scaleDuration of 0,
    // a hide completes inside this call.
    Pose();
}

void SimpleAnimModalDialog::Update() {
    if (!_popping) return;
    _popElapsed += Engine::Time::DeltaTime();
    Pose();
}

void SimpleAnimModalDialog::Pose() {
    Engine::CanvasGroup* canvasGroup = group.Get();
    // A duration of 0 counts as finished, which also avoids dividing by zero.
    auto progress = [this](float duration) { return duration > 0 ? std::min(1.0f, _popElapsed / duration) : 1.0f; };
    const float fade = progress(fadeDuration);
    const float scale = progress(scaleDuration);
    if (canvasGroup) {
        const float alpha = Engine::Evaluate(Engine::Ease::OutQuad, fade);
        const float size = Engine::Evaluate(_isHiding ? Engine::Ease::InBack : Engine::Ease::OutBack, scale);
        canvasGroup->SetAlpha(_isHiding ? 1 - alpha : alpha);
        // Hiding mirrors the curve: InBack first dips below 0, so the dialog swells slightly past
        // full size before it shrinks.
        const float s = _isHiding ? 1 - size : size;
        canvasGroup->GetTransform().SetLocalScale({s, s, 1});
    }
    if (fade >= 1 && scale >= 1) _popping = false;
    // The pop-out ends with its scaling, as the dialog is gone from then on.
    if (_isHiding && scale >= 1) {
        // Cleared before the hook, so that a Show made from OnHideComplete keeps its new pop
        // running.
        _popping = false;
        OnHideComplete();
    }
}

void SimpleAnimModalDialog::ReturnToPool() { SceneManagement::PoolService().Despawn(Owner()); }

}  // namespace Kestra::UI
