#pragma once
// The base of the pop-up dialogs. Open dialogs share one counter that lifts each newly shown dialog
// above those already open: the n-th dialog open at once is drawn n above its template's order.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <cstdint>
#include <optional>

namespace Engine {
class CanvasGroup;
}

namespace Kestra::UI {

class BaseModalDialog : public Engine::Component {
public:
    // How many dialogs are open: never below 0.
    static int32_t AdditionalSortOrder() { return _additionalSortOrder; }

    // Lifts the dialog's surface (a canvas on its object) above every dialog open before it.
    virtual void Show();
    // Gives the dialog's share of the counter back (once, however often it is called).
    virtual void Hide();

protected:
    // Between Show and Hide.
    bool IsOpen() const { return _open; }
    // A dialog destroyed while open (with its scene) gives its share back too.
    void OnDestroy() override;

private:
    static inline int32_t _additionalSortOrder = 0;

    bool _open = false;
    // The template's sorting order, read at the first Show: each Show lifts from there, so a
    // pooled dialog shown again is not lifted twice.
    std::optional<int> _baseSortingOrder;
};

// Pops in (fades in while it scales up from nothing) and pops out; the group's transform is what
// scales.
class SimpleAnimModalDialog : public BaseModalDialog {
public:
    void Show() override;
    // One hide at a time: a second call while hiding does nothing.
    void Hide() override;
    bool IsHiding() const { return _isHiding; }

    // Authored in the template: the group that fades and scales, and the two durations, seconds.
    Engine::Weak<Engine::CanvasGroup> group;
    float fadeDuration = 0.2f;
    float scaleDuration = 0.25f;

protected:
    // When the pop-out has ended.
    virtual void OnHideComplete() {}
    // Hands the dialog's object back to the pool service.
    void ReturnToPool();
    // Steps the pop on the scaled frame time. Stepped here rather than by tweens, so that showing
    // a pooled dialog allocates nothing.
    void Update() override;

private:
    void StartPop();
    // Sets the group's opacity and scale for the time popped so far.
    void Pose();

    bool _isHiding = false;
    bool _popping = false;
    float _popElapsed = 0;  // seconds
};

}  // namespace Kestra::UI
