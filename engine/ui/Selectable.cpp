#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    if (!interactable_ || !IsActiveAndEnabled()) return false;
    for (const GameObject* o = &Owner(); o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->Interactable())
            return false;
    return true;
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowCheckmark();
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::SetCheckmark(Graphic* graphic) {
    checkmark_ = graphic;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() const {
    if (Graphic* mark = checkmark_.Get()) mark->SetEnabled(isOn_);
}

void Toggle::RemapReferences(const CloneMap& map) {
    map.Remap(checkmark_);
    onValueChanged_.RemapReferences(map);
}

}  // namespace Engine
