/*
 * Drives the settings panel by taps, keys and stepped time, and checks the player's flags, the
 * vibration service and the save written on closing. The fixture builds a small panel in code,
 * puts a presenter over it and connects the presenter to a save manager whose store writes to an
 * in-memory disk. The presenter, the save strategies and the tests share one player record,
 * saves.player. Saves run in the background, so a test has to finish them before it looks at the
 * disk or loads again.
 */
#include "data/saving/ConvertibleSaveManager.h"
#include "data/saving/GameSaveLoadVer0.h"
#include "engine/app/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/BaseScenePresenter.h"
#include "game/context/PlayerData.h"
#include "game/settings/IVibrationService.h"
#include "game/settings/SettingView.h"
#include "tests/common/EngineFixture.h"
#include "tests/common/FaultyFileSystem.h"
#include "tests/common/UiTesting.h"

namespace Game::Views {
namespace {

using Engine::GameObject;
using Kestra::Services::ServiceLocator;

// The player record's settings saved and loaded the way the game context does it.
class PlayerSaves : public SaveLoad::ISaveContextVer0 {
public:
    SaveLoad::PlayerSave SavedPlayer() const override {
        SaveLoad::PlayerSave save;
        save.Sound = player.Sound;
        save.Vibration = player.Vibration;
        return save;
    }
    // The record is reset first, so a null save leaves the defaults and nothing of the previous
    // player survives. It is assigned in place because the presenter was built on this same
    // object.
    void ReplacePlayerData(const SaveLoad::PlayerSave* save) override {
        player = PlayerData{};
        if (save) {
            player.Sound = save->Sound;
            player.Vibration = save->Vibration;
        }
    }
    // Settings involve no currencies: none are offered for saving, and setting one reports
    // failure.
    std::vector<SaveLoad::CurrencySave> CurrencyAmounts() const override { return {}; }
    bool SetCurrencyAmount(Kestra::Currencies::CurrencyType, int32_t) override { return false; }

    PlayerData player;
};

// Gives the template base a concrete component type that the root object can hold; it adds no
// behaviour of its own.
class SettingsScenePresenter : public Engine::ComponentOf<SettingsScenePresenter, Kestra::UI::BaseScenePresenter<>> {};

class SettingsTest : public Testing::EngineFixture {
protected:
    // Keeps the service registered. As the first member it is destroyed last, after the presenter
    // that uses the service.
    Kestra::Services::ServiceRegistration vibrationService;

    SettingsTest() {
        manager.AddSaveLoadStrategy(std::make_unique<SaveLoad::GameSaverVer0>(saves, store),
                                    std::make_unique<SaveLoad::GameLoaderVer0>(saves, store));
        auto service = std::make_unique<DesktopVibrationService>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        vibration = service.get();
        vibrationService = ServiceLocator::Scoped<IVibrationService>(std::move(service));
        // The presenter is handed the root transform but no view, so the panel and its controls
        // must exist under the root before Inititalize runs.
        BuildView();
        presenter.Inititalize();
    }

    // A full-screen panel with the close button at the top and the two switches below it.
    void BuildView() {
        root.AddComponent<Engine::RectTransform>();
        GameObject& panel = world().CreateObject("Settings", &root.GetTransform());
        panel.AddComponent<Engine::RectTransform>();
        panel.AddComponent<Engine::Canvas>();
        panel.AddComponent<Engine::TouchReceiver>();
        view = &panel.AddComponent<SettingView>();
        view->btClose = &Control<Engine::Button>(panel, "Close", 100);
        view->soundToggle = &Control<Engine::Toggle>(panel, "Sound", 300);
        view->vibrationToggle = &Control<Engine::Toggle>(panel, "Vibration", 500);
    }
    template <class T>
    T& Control(GameObject& panel, const std::string& name, float y) {
        GameObject& object = world().CreateObject(name, &panel.GetTransform());
        auto& rect = object.AddComponent<Engine::RectTransform>();
        // Both anchors are the parent's top left corner, so y is a distance down from the top. At
        // 100, 300 and 500 the 100-high controls leave gaps of 100, and a tap on one centre cannot
        // land on another control.
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({0, 1});
        rect.SetSizeDelta({200, 100});
        rect.SetAnchoredPosition({200, -y});
        object.AddComponent<Engine::Image>();
        return object.AddComponent<T>();
    }
    void Tap(const Engine::Component& control) {
        Testing::TapCentre(display, *control.Owner().GetComponent<Engine::RectTransform>());
        // One frame has to pass before the queued tap has any effect that a test can check.
        Step();
    }
    bool Ticked(const Engine::Weak<Engine::Toggle>& toggle) const { return toggle->IsOn(); }
    // BuildView adds no CanvasGroup, so this relies on one having been added to the panel
    // elsewhere by the time it is called.
    float Alpha() const { return view->Owner().GetComponent<Engine::CanvasGroup>()->Alpha(); }
    PlayerData& player() { return saves.player; }

    // The save the close wrote in the background, once the run waits for it as a quit does.
    bool SavedOnDisk() {
        manager.FinishBackgroundSaves();
        return disk.Peek("/saves/Save0").has_value();
    }
    // What a fresh start of the game reads from the save.
    PlayerData LoadAfterRestart() {
        manager.FinishBackgroundSaves();  // the run that saved quits first
        // A separate record and manager over the same store: whatever comes back was read from the
        // disk, not left over in saves.
        PlayerSaves fresh;
        Kestra::SaveLoad::ConvertibleSaveManager loader(nullptr, store);
        loader.AddSaveLoadStrategy(std::make_unique<SaveLoad::GameSaverVer0>(fresh, store),
                                   std::make_unique<SaveLoad::GameLoaderVer0>(fresh, store));
        loader.Load();
        return fresh.player;
    }

    // Members are built in this order, and later ones take references or pointers to earlier ones:
    // the store to the disk, the manager to the store, the presenter to the scene presenter, the
    // root, the player and the manager. Keep the order when adding members.
    Engine::Display display{host, Testing::PhoneDisplay()};
    Testing::FaultyFileSystem disk;
    Engine::SaveFileStore store{{.folder = "/saves", .fileSystem = &disk}};
    PlayerSaves saves;
    Kestra::SaveLoad::ConvertibleSaveManager manager{nullptr, store};
    // Not owned: the unique_ptr went to the service locator, so this must not be used after
    // vibrationService.Reset().
    DesktopVibrationService* vibration = nullptr;
    GameObject& root = world().CreateObject("Scene");
    SettingsScenePresenter& scenePresenter = root.AddComponent<SettingsScenePresenter>();
    SettingView* view = nullptr;
    SettingPresenter presenter{scenePresenter, root.GetTransform(), saves.player, manager};
};

TEST_F(SettingsTest, SwitchesShowTheFlagsNegatedAndVibrationRoundTripsThroughTheSave) {
    struct Case {
        bool vibration;
    };
    for (Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.vibration);
        player().Vibration = c.vibration;
        player().Sound = true;
        // Starts the service in the same state as the flag. This call is recorded too, so the
        // check after the tap looks at the last entry: with true, "SetActive true" is followed by
        // "SetActive false".
        vibration->SetActive(c.vibration);
        presenter.Show();
        EXPECT_EQ(Ticked(view->vibrationToggle), !c.vibration) << "a ticked switch means off";
        EXPECT_FALSE(Ticked(view->soundToggle));

        Tap(*view->vibrationToggle);
        EXPECT_EQ(player().Vibration, !c.vibration);
        EXPECT_EQ(vibration->Active(), !c.vibration);
        EXPECT_EQ(vibration->Calls().back(), !c.vibration ? "SetActive true" : "SetActive false");

        Tap(*view->btClose);
        EXPECT_EQ(LoadAfterRestart().Vibration, !c.vibration);
        // Lets the fade-out finish, so the next case shows the panel from a fully hidden state.
        StepSeconds(0.3);
    }
}

TEST_F(SettingsTest, TheSoundSwitchChangesNothingAndTheNextShowResetsIt) {
    player().Sound = true;
    presenter.Show();
    // The tap ticks the switch but leaves the Sound flag true. Show sets the switch from the flag
    // again, which is why the tick is gone the second time.
    Tap(*view->soundToggle);
    EXPECT_TRUE(Ticked(view->soundToggle));
    EXPECT_TRUE(player().Sound);
    presenter.Hide();
    StepSeconds(0.3);
    presenter.Show();
    EXPECT_FALSE(Ticked(view->soundToggle));
    EXPECT_TRUE(LoadAfterRestart().Sound);
}

TEST_F(SettingsTest, ClosingSavesOnceAndTheViewFadesBeforeItHides) {
    presenter.Show();
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    // Showing the panel alone writes nothing; the save comes with the close.
    EXPECT_FALSE(disk.Peek("/saves/Save0"));
    Tap(*view->btClose);
    EXPECT_TRUE(SavedOnDisk());
    // The presenter counts as hidden at once, while its view stays up for the fade. The steps
    // below place the end of the fade more than 0.12 seconds after the close and no later than a
    // few frames past 0.22.
    EXPECT_FALSE(presenter.IsShowing());
    EXPECT_TRUE(view->IsShowing()) << "still fading";
    Step();
    EXPECT_LT(Alpha(), 1);
    StepSeconds(0.12);
    EXPECT_TRUE(view->IsShowing());
    StepSeconds(0.1);
    EXPECT_FALSE(view->IsShowing());
}

TEST_F(SettingsTest, EscapeClosesTheShownPanelAndQuitsOnceNothingElseHasABack) {
    presenter.Show();
    display.QueueKey(Engine::Key::Escape);
    Step();
    EXPECT_FALSE(presenter.IsShowing());
    EXPECT_TRUE(SavedOnDisk()) << "as the close button";
    EXPECT_FALSE(host.QuitRequested());
    // The fade has to end first, so that the second Escape finds no panel with a back button and
    // goes on to quit the host.
    StepSeconds(0.3);
    display.QueueKey(Engine::Key::Escape);
    Step();
    EXPECT_TRUE(host.QuitRequested());
}

TEST_F(SettingsTest, ShowingAgainWhileFadingOutKeepsTheViewShown) {
    presenter.Show();
    presenter.Hide();
    // A tenth of a second is inside the fade. The 0.3 seconds after the second Show outlast it, so
    // a hide still pending from the first fade would be caught.
    StepSeconds(0.1);
    presenter.Show();
    StepSeconds(0.3);
    EXPECT_TRUE(view->IsShowing());
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(SettingsTest, WithoutAVibrationServiceTheFlagIsStillStoredAndSaved) {
    // The service goes away after Inititalize but before Show, so the presenter has to cope with
    // its absence while in use.
    vibrationService.Reset();
    player().Vibration = true;
    presenter.Show();
    Tap(*view->vibrationToggle);
    EXPECT_FALSE(player().Vibration);
    presenter.Hide();
    EXPECT_FALSE(LoadAfterRestart().Vibration);
}

TEST(DesktopVibrationServiceTest, HasNoVibratorAndRecordsEveryCall) {
    DesktopVibrationService service;
    EXPECT_FALSE(service.HasVibrator());
    service.Play();
    service.PlayLoopStrong();
    service.Stop();
    service.SetActive(false);
    EXPECT_EQ(service.Calls(), (std::vector<std::string>{"Play", "PlayLoopStrong", "Stop", "SetActive false"}));
    EXPECT_FALSE(service.Active());
}

}  // namespace
}  // namespace Game::Views
