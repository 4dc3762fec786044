/*
 * Connects the settings panel to the player record. A switch change travels from the toggle
 * through the view's event, which inverts it, to the presenter's handler; on show, the presenter
 * pushes the stored flags the other way through the same inversion. Showing and hiding are fades,
 * and a shared counter decides whether a delayed hide may still finish.
 */
#include "game/settings/SettingView.h"

#include "data/saving/ISaveManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"
#include "game/context/PlayerData.h"
#include "game/settings/IVibrationService.h"
#include "game/views/BackKey.h"

namespace Game::Views {

void SettingView::Register() {
    Engine::ComponentType<SettingView>("SettingView")
        .Ref("btClose", &SettingView::btClose)
        .Ref("soundToggle", &SettingView::soundToggle)
        .Ref("vibrationToggle", &SettingView::vibrationToggle);
}

void SettingView::Initialize() {
    BaseView::Initialize();
    if (Engine::Button* close = btClose.Get())
        close->OnClick().AddListener([this] { OnClickClose.Invoke(); });
    else
        Engine::Log::Error("The setting view on " + Owner().Name() + " has no btClose");
    // Each listener keeps its own copy of the event pointer, which points at a member of this
    // view. A ticked switch sends false, an unticked one true.
    for (auto [toggle, event, name] : {std::tuple{&soundToggle, &OnToggleSound, "soundToggle"},
                                       std::tuple{&vibrationToggle, &OnToggleVibration, "vibrationToggle"}}) {
        if (Engine::Toggle* live = toggle->Get())
            live->OnValueChanged().AddListener([event = event](bool ticked) { event->Invoke(!ticked); });
        else
            Engine::Log::Error("The setting view on " + Owner().Name() + " has no " + name);
    }
}

void SettingView::SetSoundToggle(bool on) {
    if (Engine::Toggle* toggle = soundToggle.Get()) toggle->SetIsOn(!on);
}

void SettingView::SetVibrationToggle(bool on) {
    if (Engine::Toggle* toggle = vibrationToggle.Get()) toggle->SetIsOn(!on);
}

// Raising the counter cancels a hide still waiting for its fade. Alpha is set to 0 before the fade
// starts, so the panel comes in from transparent even when it was half faded out.
void SettingView::Show() {
    ++_fades;
    BaseView::Show();
    HoldKeys(*this, true);
    Engine::CanvasGroup& group = Group();
    group.SetAlpha(0);
    Engine::Tweens::Fade(group, 1, FadeSeconds);
}

// While the panel is not showing, the key is refused without trying the close button.
bool SettingView::OnKey(Engine::Key key) { return IsShowing() && PressBack(key, btClose); }

void SettingView::Hide() {
    // The delayed call remembers the count of its own hide. If this makes it 4 and a show within
    // the 0.2 seconds makes it 5, the call finds 4 against 5 and leaves the panel showing. With
    // two hides in a row, only the later one finishes.
    int fade = ++_fades;
    HoldKeys(*this, false);
    Engine::Tweens::Fade(Group(), 0, FadeSeconds);
    Invoke(
        [this, fade] {
            if (fade == _fades) BaseView::Hide();
        },
        FadeSeconds);
}

SettingPresenter::SettingPresenter(Kestra::UI::BaseScenePresenter<>& scenePresenter, Engine::Transform& rootTransform,
                                   PlayerData& player, Kestra::SaveLoad::ISaveManager& saves)
    : BaseViewPresenter(scenePresenter, rootTransform), playerData(player), saveManager(saves) {}

void SettingPresenter::AddViews() {
    settingView = AddView<SettingView>(true);
    SettingView* view = settingView.Get();
    if (!view) return;
    view->OnClickClose.AddListener([this] { Hide(); });
    view->OnToggleSound.AddListener([this](bool on) { ToggleSoundHandler(on); });
    view->OnToggleVibration.AddListener([this](bool on) { ToggleVibrationHandler(on); });
}

// Setting a switch can report back through the handlers. Both directions invert, so a stored
// vibration flag of true unticks the switch and returns as true; with one inversion missing,
// opening the panel would flip the flag.
void SettingPresenter::OnShow() {
    if (SettingView* view = settingView.Get()) {
        view->SetSoundToggle(playerData.Sound);
        view->SetVibrationToggle(playerData.Vibration);
    }
}

void SettingPresenter::OnHide() { saveManager.SaveAsync({}); }

// The flag is stored even when no vibration service is registered. Saving is left to OnHide.
void SettingPresenter::ToggleVibrationHandler(bool on) {
    playerData.Vibration = on;
    if (auto* vibration = Kestra::Services::ServiceLocator::GetService<IVibrationService>()) vibration->SetActive(on);
}

void SettingPresenter::ToggleSoundHandler(bool) {}

}  // namespace Game::Views
