/*
 * Decides whether a control accepts taps and keeps a toggle's checkmark in step with its value.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    // Starts at the control's own object, so a group beside the control counts as well; a disabled
    // group is passed over.
    for (const GameObject* o = &Owner(); o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->Interactable())
            return false;
    return true;
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == _isOn) return;
    // Value and checkmark change before the listeners run, so one that reads the toggle sees the
    // new state.
    _isOn = on;
    ShowCheckmark();
    if (notify) _onValueChanged.Invoke(_isOn);
}

void Toggle::SetCheckmark(Graphic* graphic) {
    _checkmark = graphic;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() const {
    if (Graphic* mark = _checkmark.Get()) mark->SetEnabled(_isOn);
}

void Toggle::RemapReferences(const CloneMap& map) {
    map.Remap(_checkmark);
    _onValueChanged.RemapReferences(map);
}

}  // namespace Engine
