/*
 * Switches one view on and off through its canvas, canvas group and touch receivers. Initialize
 * must run first, since it finds the canvas that Show and Hide need; without one both return early
 * and IsShowing is false. Show and Hide share SetTouchable, which moves opacity, interaction and
 * receivers together.
 */
#include "framework/ui/BaseView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/services/TypeName.h"
#include "framework/ui/BaseViewPresenter.h"

namespace Kestra::UI {

void BaseView::SetViewPresenter(BaseViewPresenter<>* presenter) { _viewPresenter = presenter; }

bool BaseView::IsShowing() const {
    Engine::Canvas* canvas = _canvas.Get();
    return canvas && canvas->Enabled();
}

void BaseView::Initialize() {
    if (_initialized) return;
    _initialized = true;
    Owner().SetActive(true);
    _canvas = Owner().GetComponent<Engine::Canvas>();
    // Collected once, so a receiver added under the view later is not switched by SetTouchable.
    for (Engine::TouchReceiver* receiver : Owner().GetComponentsInChildren<Engine::TouchReceiver>(true))
        _touchReceivers.emplace_back(receiver);
    if (!_canvas)
        Engine::Log::Error("The view " + Util::ClassName(typeid(*this)) + " on " + Owner().Name() +
                           " has no drawing surface (Canvas); it cannot be shown or hidden");
}

void BaseView::Show() {
    Engine::Canvas* canvas = _canvas.Get();
    if (!canvas) return;
    canvas->SetEnabled(true);
    // After a Hide the group is still at opacity 0 here, so listeners can fill the view before it
    // becomes visible and touchable.
    OnShowing.Invoke();
    SetTouchable(true);
}

void BaseView::Hide() {
    Engine::Canvas* canvas = _canvas.Get();
    if (!canvas) return;
    canvas->SetEnabled(false);
    SetTouchable(false);
}

Engine::CanvasGroup& BaseView::Group() {
    if (auto* group = Owner().GetComponent<Engine::CanvasGroup>()) return *group;
    return Owner().AddComponent<Engine::CanvasGroup>();
}

void BaseView::SetTouchable(bool touchable) {
    Engine::CanvasGroup& group = Group();
    group.SetAlpha(touchable ? 1.0f : 0.0f);
    group.SetInteractable(touchable);
    group.SetBlocksTouches(touchable);
    // Receivers are held weakly: one destroyed since Initialize is skipped.
    for (const auto& receiver : _touchReceivers)
        if (Engine::TouchReceiver* live = receiver.Get()) live->SetEnabled(touchable);
}

}  // namespace Kestra::UI
