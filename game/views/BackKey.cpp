/*
 * Adds views to the current event system's key handlers or removes them, and turns Escape into a
 * click on a button.
 */
#include "game/views/BackKey.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace Game::Views {

void HoldKeys(Engine::Component& view, bool held) {
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (!events) return;
    if (held)
        events->AddKeyHandler(view);
    else
        events->RemoveKeyHandler(view);
}

bool PressBack(Engine::Key key, const Engine::Weak<Engine::Button>& button) {
    Engine::Button* back = button.Get();
    // Returns false before any listener runs, so the caller can report the key as not taken.
    if (key != Engine::Key::Escape || !back || !back->IsInteractable()) return false;
    back->OnClick().Invoke();
    return true;
}

}  // namespace Game::Views
