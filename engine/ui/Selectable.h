#pragma once
// The base of the controls that take taps: buttons, toggles and text fields. A control is
// interactable when its own flag is set, it is active and enabled, and no group above it says
// otherwise. Taps reach it through a touch-target graphic on or below its object.
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class Selectable : public Component, public IPointerHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool IsInteractable() const override;

private:
    bool interactable_ = true;
};

class Button : public ComponentOf<Button, Selectable> {
public:
    UiEvent<>& OnClick() { return onClick_; }
    void OnPointerClick(const PointerEventData&) override { onClick_.Invoke(); }
    void RemapReferences(const CloneMap& map) override { onClick_.RemapReferences(map); }

private:
    UiEvent<> onClick_;
};

class Graphic;

// An on/off switch; tapping flips it. The checkmark graphic is shown while it is on.
class Toggle : public ComponentOf<Toggle, Selectable> {
public:
    bool IsOn() const { return isOn_; }
    // Notifies the listeners when the value changes, unless told not to.
    void SetIsOn(bool on, bool notify = true);
    Graphic* Checkmark() const { return checkmark_.Get(); }
    void SetCheckmark(Graphic* graphic);
    UiEvent<bool>& OnValueChanged() { return onValueChanged_; }

    void OnPointerClick(const PointerEventData&) override { SetIsOn(!isOn_); }
    void RemapReferences(const CloneMap& map) override;

private:
    void ShowCheckmark() const;

    bool isOn_ = false;
    Weak<Graphic> checkmark_;
    UiEvent<bool> onValueChanged_;
};

}  // namespace Engine
