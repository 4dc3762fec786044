#pragma once
// A view: a component with its own drawing surface (the canvas on its object), placed under a
// scene presenter. A view is only shown, hidden and wired to buttons; its presenter decides when.
// Showing enables the surface, its group (opacity 1, interactable, blocking touches) and its touch
// receivers; hiding turns them all off. A view without a surface is reported once and stays inert.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/UiEvent.h"
#include "framework/ui/Forward.h"

#include <vector>

namespace Engine {
class Canvas;
class CanvasGroup;
class TouchReceiver;
}  // namespace Engine

namespace Kestra::UI {

class BaseView : public Engine::Component {
public:
    BaseView() = default;
    // A copy keeps its authored listeners, not what Initialize found.
    BaseView(const BaseView& other) : Component(other), OnShowing(other.OnShowing) {}

    // Raised by Show, after the surface is enabled.
    Engine::UiEvent<> OnShowing;

    BaseViewPresenter<>* ViewPresenter() const { return _viewPresenter.Get(); }
    void SetViewPresenter(BaseViewPresenter<>* presenter);
    bool Initialized() const { return _initialized; }
    // Whether its drawing surface is enabled.
    bool IsShowing() const;

    // Once: activates the view's object and finds its surface and its touch receivers (inactive
    // ones included).
    virtual void Initialize();
    // Called when the component is destroyed.
    virtual void Dispose() {}
    virtual void Show();
    virtual void Hide();

protected:
    void OnDestroy() override { Dispose(); }

    Engine::Canvas* GetCanvas() const { return _canvas.Get(); }
    // The group on the view's object, added on first use.
    Engine::CanvasGroup& Group();

private:
    void SetTouchable(bool touchable);

    Engine::Weak<Engine::Canvas> _canvas;
    std::vector<Engine::Weak<Engine::TouchReceiver>> _touchReceivers;
    Engine::Weak<BaseViewPresenter<>> _viewPresenter;
    bool _initialized = false;
};

}  // namespace Kestra::UI
