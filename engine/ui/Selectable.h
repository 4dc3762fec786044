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
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool IsInteractable() const override;

private:
    bool _interactable = true;
};

class Button : public ComponentOf<Button, Selectable> {
public:
    UiEvent<>& OnClick() { return _onClick; }
    void OnPointerClick(const PointerEventData&) override { _onClick.Invoke(); }
    void RemapReferences(const CloneMap& map) override { _onClick.RemapReferences(map); }

private:
    UiEvent<> _onClick;
};

class Graphic;

// An on/off switch; tapping flips it. The checkmark graphic is shown while it is on.
class Toggle : public ComponentOf<Toggle, Selectable> {
public:
    bool IsOn() const { return _isOn; }
    // Notifies the listeners when the value changes, unless told not to.
    void SetIsOn(bool on, bool notify = true);
    Graphic* Checkmark() const { return _checkmark.Get(); }
    void SetCheckmark(Graphic* graphic);
    UiEvent<bool>& OnValueChanged() { return _onValueChanged; }

    void OnPointerClick(const PointerEventData&) override { SetIsOn(!_isOn); }
    void RemapReferences(const CloneMap& map) override;

private:
    void ShowCheckmark() const;

    bool _isOn = false;
    Weak<Graphic> _checkmark;
    UiEvent<bool> _onValueChanged;
};

}  // namespace Engine
