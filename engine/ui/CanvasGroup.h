#pragma once
// Opacity and touch behaviour for everything below an object. Nested groups multiply their
// opacities; any group that is not interactable makes the buttons below it ignore taps (the tap is
// swallowed); any group that does not block touches lets taps pass through its graphics to what lies
// below.
#include "engine/core/Component.h"

namespace Engine {

class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float Alpha() const { return _alpha; }  // 0..1
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksTouches() const { return _blocksTouches; }
    void SetBlocksTouches(bool blocks) { _blocksTouches = blocks; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksTouches = true;
};

// Receives the taps on a canvas's graphics: a canvas without an enabled one is not touchable
// (disabling it is how a hidden view stops taking taps).
class TouchReceiver : public ComponentOf<TouchReceiver> {};

// Clips the drawing and the touches of everything below it to its rectangle (a scroll view's
// viewport).
class RectMask : public ComponentOf<RectMask> {};

}  // namespace Engine
