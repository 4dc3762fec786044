#pragma once
// The settings panel: sound and vibration switches and a close button; and its presenter, which
// shows the player's flags, stores the vibration choice and saves on every hide.
//
// The switches are drawn as disabling switches (ticked = feature off); the view translates both
// ways, so the presenter and the player record always speak of the feature being on.
#include "engine/core/Weak.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"
#include "framework/ui/BaseView.h"
#include "framework/ui/BaseViewPresenter.h"

namespace Engine {
class Button;
class Toggle;
}  // namespace Engine

namespace Kestra::SaveLoad {
class ISaveManager;
}

namespace Game {
class PlayerData;
}

namespace Game::Views {

class SettingView : public Engine::ComponentOf<SettingView, Kestra::UI::BaseView>, public Engine::IKeyHandler {
public:
    static void Register();
    static constexpr float FadeSeconds = 0.2f;

    // Also wires the close button and the two switches; one that is not assigned is reported.
    void Initialize() override;
    // Ticks the switch when the feature is off; a change is reported back like a tap.
    void SetSoundToggle(bool on);
    void SetVibrationToggle(bool on);
    // Fades in from transparent.
    void Show() override;
    // Fades out, and hides once the fade is over; the caller goes on at once.
    void Hide() override;
    // Escape presses the close button while the panel shows (see game/views/BackKey.h).
    bool OnKey(Engine::Key key) override;

    Engine::Weak<Engine::Button> btClose;
    Engine::Weak<Engine::Toggle> soundToggle;
    Engine::Weak<Engine::Toggle> vibrationToggle;

    Engine::UiEvent<> OnClickClose;
    Engine::UiEvent<bool> OnToggleSound;      // the feature is on
    Engine::UiEvent<bool> OnToggleVibration;  // the feature is on

private:
    // Counts shows and hides, so a hide that a later show overtook does not finish.
    int _fades = 0;
};

class SettingPresenter : public Kestra::UI::BaseViewPresenter<> {
public:
    SettingPresenter(Kestra::UI::BaseScenePresenter<>& scenePresenter, Engine::Transform& rootTransform,
                     PlayerData& playerData, Kestra::SaveLoad::ISaveManager& saveManager);

    SettingView* View() const { return settingView.Get(); }
    void ToggleVibrationHandler(bool on);
    // Changes nothing: the sound switch is not connected to the player record or the audio.
    void ToggleSoundHandler(bool on);

protected:
    void AddViews() override;
    void AddChildren() override {}
    void OnShow() override;
    void OnHide() override;

private:
    PlayerData& playerData;
    Kestra::SaveLoad::ISaveManager& saveManager;
    Engine::Weak<SettingView> settingView;
};

}  // namespace Game::Views
