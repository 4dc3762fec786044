#pragma once
// The base of the game's views: a view that tells a watching tool when it is shown and hidden and
// when one of its buttons is pressed, fades its group in, and wires buttons to its events.
#include "engine/core/Weak.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "framework/ui/BaseView.h"

#include <string_view>

namespace Game::Views {

class GameView : public Kestra::UI::BaseView {
public:
    void Show() override;
    void Hide() override;

protected:
    // Taps on `button` invoke `event`; an unassigned button is skipped. `before` runs first.
    void Wire(const Engine::Weak<Engine::Button>& button, Engine::UiEvent<>& event,
              std::function<void()> before = {});
    // The group from clear to opaque over `seconds`.
    void FadeInGroup(float seconds);
    // A sound by name at full volume, not kept.
    static void PlaySound(std::string_view name);

private:
    bool _shown = false;  // by Show, since the last Hide
};

}  // namespace Game::Views
