#pragma once
// Escape, a phone's back button, presses the back or close button of the view that shows it: a
// view holds the keys while it is shown, so the latest view shown takes Escape first, and an
// Escape that no view takes quits the game (the first screen has no back).
#include "engine/core/Weak.h"
#include "engine/render/RenderBackend.h"

namespace Engine {
class Button;
class Component;
}  // namespace Engine

namespace Game::Views {

// Adds `view` (a component that is an IKeyHandler) to the event system's key handlers, or takes
// it out.
void HoldKeys(Engine::Component& view, bool held);
// True, after pressing `button`, when `key` is Escape and the button can be pressed.
bool PressBack(Engine::Key key, const Engine::Weak<Engine::Button>& button);

}  // namespace Game::Views
