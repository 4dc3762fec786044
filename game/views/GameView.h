#pragma once
// The base of the game's views: a view that tells a watching tool when it is shown and hidden and
// when one of its buttons is pressed, fades its group in, wires buttons to its events, and lets
// Escape press its back button while it shows.
#include "engine/core/Weak.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "framework/ui/BaseView.h"

#include <string_view>

namespace Game::Views {

class GameView : public Kestra::UI::BaseView, public Engine::IKeyHandler {
public:
    void Show() override;
    void Hide() override;
    bool OnKey(Engine::Key key) override;

protected:
    // Taps on `button` invoke `event`; an unassigned button is skipped. `before` runs first.
    void Wire(const Engine::Weak<Engine::Button>& button, Engine::UiEvent<>& event,
              std::function<void()> before = {});
    // The group from clear to opaque over `seconds`.
    void FadeInGroup(float seconds);
    // A sound by name at full volume, not kept.
    static void PlaySound(std::string_view name);
    // The button Escape presses while the view shows (see BackKey.h).
    void SetBackButton(const Engine::Weak<Engine::Button>& button) { _back = button; }

private:
    bool _shown = false;  // by Show, since the last Hide
    Engine::Weak<Engine::Button> _back;
};

}  // namespace Game::Views
