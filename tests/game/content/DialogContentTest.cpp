// The game's five dialogs from their real templates and data, shown over the garden at the phone's
// size: localized buttons, stacking, the rating dialog's title and stars, and their pixels.
#include "data/sheet/RSDAsset.h"
#include "data/texts/LocalizationService.h"
#include "engine/platform/Url.h"
#include "engine/render/Camera2D.h"
#include "engine/app/Display.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/services/InternalPoolService.h"
#include "framework/ui/DialogManager.h"
#include "framework/ui/ModalDialogs.h"
#include "framework/ui/RateDialog.h"
#include "tests/common/UiTesting.h"
#include "tests/engine/render/PixelFixture.h"
#include "tests/game/content/ContentFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace Kestra::UI;
using Kestra::AutoHideNotificationDialog;

// Members are initialised in declaration order before the constructor body runs, so the file path
// has to stay above the preferences built from it, and both the preferences and the display exist
// by the time the body creates objects. Keep that order when adding members.
class DialogContentTest : public Testing::ContentFixture {
protected:
    Kestra::Services::ServiceRegistration poolService;
    Kestra::Services::ServiceRegistration localizationService;

    DialogContentTest() {
        poolService = Kestra::Services::ServiceLocator::Scoped<Kestra::Pools::IPoolService>(
            std::make_unique<Kestra::Pools::InternalPoolService>());
        RegisterLocalization();
        // The garden behind, as the game would show it.
        Engine::GameObject& camera = world().CreateObject("Main Camera");
        camera.GetTransform().SetPosition({0, 0, -10});
        camera.AddComponent<Engine::Camera2D>().SetOrthographicSize(6);
        garden = Load<Engine::GameObject>("Garden");
        // A garden that did not load is skipped without failing here, so the dialogs are then
        // shown over an empty world.
        if (garden.Result()) world().Instantiate(*garden.Result());
        Engine::GameObject& context = world().CreateObject("Context");
        manager = &context.AddComponent<DialogManager>();
    }
    ~DialogContentTest() override {
        // Saved first, so the store has nothing left to write when it goes.
        preferences.Save();
        // The destructor body runs before any member is destroyed, so the preferences are still
        // alive here. The removal has to follow the save, which would otherwise write the file
        // again.
        std::filesystem::remove(prefsFile);
    }

    // ASSERT_TRUE returns from the function around it, which a constructor does not allow, so this
    // step is a void helper. A failed assertion leaves only the helper: the constructor carries on
    // without a localization service, and the test is marked as failed.
    void RegisterLocalization() {
        auto sheet = Kestra::Sheet::RSDAsset::Read(Text("Localization"), "Localization");
        ASSERT_TRUE(sheet && sheet->Init(nullptr, nullptr));
        auto service = std::make_unique<Kestra::Localization::LocalizationService>(*sheet);
        localizationService = Kestra::Services::ServiceLocator::Scoped<Kestra::Localization::ILocalizationService>(std::move(service));
    }

    // The manager over the game's five dialog data assets, loaded from the catalogue.
    void LoadDialogs(std::vector<std::string> addresses) {
        manager->SetModalDialogData(std::move(addresses));
        Engine::Task<> loading = manager->LoadModalDialogData();
        host.StepUntil([&] { return loading.IsCompleted(); }, 600);
        // Stepping can also end at its bound of 600 with the task still unfinished, so success is
        // asserted separately from completion. A failure returns to the calling test, which goes
        // on running.
        ASSERT_TRUE(loading.IsSucceeded());
    }

    // Sends the tap through the display at the centre of the target's rectangle instead of calling
    // the button, then steps so that it is handled. The target's object must carry a
    // RectTransform, because the lookup is dereferenced unchecked.
    void Tap(Engine::Component& target) {
        Testing::TapCentre(display, *target.Owner().GetComponent<Engine::RectTransform>());
        Step();
    }

    // The path is relative to the dialog's own transform and must lead to an object with a Label,
    // as neither lookup is checked for null.
    const Engine::Label& LabelAt(Engine::Component& dialog, const std::string& path) {
        return *dialog.GetTransform().Find(path)->Owner().GetComponent<Engine::Label>();
    }

    // Where screenshots go when QUILL_DIALOG_SHOTS names a folder (for looking at them).
    void Shoot(const std::string& name) {
        if (const char* folder = std::getenv("QUILL_DIALOG_SHOTS"))
            display.SaveScreenshot(std::string(folder) + "/" + name + ".png");
    }

    // Reads the display back on each call, so the colour is that of the moment of the call and not
    // of an earlier screenshot.
    Engine::Color Pixel(int x, int y) {
        auto pixels = display.ReadPixels();
        return pixels->GetPixel(x, y);
    }

    // The process id keeps test processes that run side by side apart: process 4321 uses
    // quill-dialogs-4321.json. Tests within one process share the name, which is why the
    // destructor removes the file.
    std::filesystem::path prefsFile =
        std::filesystem::temp_directory_path() / ("quill-dialogs-" + std::to_string(::getpid()) + ".json");
    Engine::Preferences preferences{prefsFile};
    Engine::Display display{host, Testing::PhoneDisplay(Engine::DisplayMode::Headless)};
    // Points at the component on the Context object, which the world owns; the fixture must not
    // delete it.
    DialogManager* manager = nullptr;
    Engine::AssetHandle<Engine::GameObject> garden;
};

const std::vector<std::string> kDialogData{"YesNoDialogData", "NotificationOkDialogData",
                                           "AutoHideNotificationDialogData", "InputDialogData", "RateDialogData"};

TEST_F(DialogContentTest, TwoStackedDialogsLookFinishedAndAnswerTaps) {
    LoadDialogs(kDialogData);
    ASSERT_EQ(Errors(), "");
    NotificationOkDialog* notice = nullptr;
    ASSERT_TRUE(manager->TryShowModalDialog(DialogId::GenericOk, notice));
    notice->SetContentText("The lanterns are lit. Pim is waiting by the gate.");
    YesNoDialog* question = nullptr;
    ASSERT_TRUE(manager->TryShowModalDialog(DialogId::GenericYesNo, question));
    question->SetContentText("Leave the garden and go back to the menu?");
    bool yes = false;
    question->SetYesCallback([&yes] { yes = true; });
    // Half a second passes before the screenshot and the pixel checks, so they don't catch the
    // dialogs in their first frame.
    StepSeconds(0.5);
    Shoot("stacked-yes-no-over-ok");

    EXPECT_EQ(LabelAt(*question, "Panel/Yes/Text").Text(), "Yes");
    EXPECT_EQ(LabelAt(*question, "Panel/No/Text").Text(), "No");
    EXPECT_EQ(LabelAt(*question, "Panel/Title").Text(), "Are you sure?");
    EXPECT_EQ(LabelAt(*notice, "Panel/Ok/Text").Text(), "OK");
    // The card's cream and its blue header at the centre column; the backdrop dims the garden twice.
    EXPECT_TRUE(Testing::NearColor(Pixel(270, 480), {1, 249 / 255.0f, 238 / 255.0f, 1}, 8 / 255.0f));
    // Asks only that blue exceeds red by 0.2, so the exact shade may change. The card's cream
    // cannot pass, since its red is 1 and its blue about 0.93.
    EXPECT_GT(Pixel(270, 330).b, Pixel(270, 330).r + 0.2f);
    EXPECT_LT(Pixel(20, 20).g, 0.3f);

    // Not pooled, so a dialog is destroyed once it has popped out.
    Engine::Weak<YesNoDialog> questionAlive(question);
    // Both weak references are taken while the dialogs are alive. Once a dialog is destroyed its
    // raw pointer dangles, so the later checks go through these.
    Engine::Weak<NotificationOkDialog> noticeAlive(notice);
    Tap(*question->GetTransform().Find("Panel/Yes")->Owner().GetComponent<Engine::Button>());
    // Checked after the single step inside Tap, so the callback has to run on the tap itself and
    // not at the end of the closing half second.
    EXPECT_TRUE(yes);
    StepSeconds(0.5);
    EXPECT_FALSE(questionAlive);
    // The notice was shown first and lies below the question, so it is tapped only after the
    // question has gone.
    Tap(*notice->GetTransform().Find("Panel/Ok")->Owner().GetComponent<Engine::Button>());
    StepSeconds(0.5);
    EXPECT_FALSE(noticeAlive);
    // The order is read from the class, not from one dialog, so it is shared state and has to be
    // back at 0 once both dialogs are gone.
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
}

TEST_F(DialogContentTest, RatingNamesTheGameAndLightsStars) {
    LoadDialogs(kDialogData);
    RateDialog* rate = nullptr;
    ASSERT_TRUE(manager->TryShowModalDialog(DialogId::Rate, rate));
    EXPECT_EQ(LabelAt(*rate, "Panel/Title").Text(), "How would you rate Lantern Night?");
    Step();
    Tap(*rate->GetTransform().Find("Panel/Star4")->Owner().GetComponent<Engine::Button>());
    EXPECT_EQ(rate->Rating(), 4);
    Shoot("rate-four-stars");
    // Looking at the stars on both sides of the rating pins down the edge: with 4 chosen, the
    // fourth is lit and the fifth is not.
    EXPECT_TRUE(rate->GetTransform().Find("Panel/Star4/Lit")->Owner().ActiveSelf());
    EXPECT_FALSE(rate->GetTransform().Find("Panel/Star5/Lit")->Owner().ActiveSelf());
    EXPECT_EQ(rate->StorePageUrl(), "market://details?id=org.quill.lanternnight");

    // Declared before the scope that refers to it, so it is destroyed after that scope.
    Engine::RecordingUrlOpener opener;
    Engine::ScopedUrlOpener scope(opener);
    rate->OpenStorePage();
    // Comparing the whole list also proves that the page was opened exactly once.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"market://details?id=org.quill.lanternnight"}));
    Engine::Weak<RateDialog> rateAlive(rate);
    Tap(*rate->GetTransform().Find("Panel/Submit")->Owner().GetComponent<Engine::Button>());
    // Only the one step inside Tap has passed, so submitting must destroy the dialog at once,
    // unlike Yes and OK, which get half a second.
    EXPECT_FALSE(rateAlive);
    // Read from the fixture's own store after the dialog has gone, so the mark must outlive the
    // dialog.
    EXPECT_EQ(preferences.GetInt(RateDialog::kRatedKey), 1);
}

TEST_F(DialogContentTest, PromptAndFloatingNotice) {
    LoadDialogs(kDialogData);
    InputDialog* prompt = nullptr;
    // The same id gave a NotificationOkDialog in the stacking test, so the type of the pointer
    // passed in takes part in choosing the dialog.
    ASSERT_TRUE(manager->TryShowModalDialog(DialogId::GenericOk, prompt));
    prompt->SetContentText("What should Mira call her lantern?");
    prompt->Input()->SetText("Little Moon");
    AutoHideNotificationDialog* toast = nullptr;
    ASSERT_TRUE(manager->TryShowModalDialog(DialogId::GenericAutoHide, toast));
    toast->SetText("Thank you for your valuable feedback!");
    Engine::Weak<AutoHideNotificationDialog> toastAlive(toast);
    StepSeconds(0.8);
    Shoot("input-with-notice");
    EXPECT_EQ(LabelAt(*prompt, "Panel/Cancel/Text").Text(), "Cancel");
    // Nothing taps the notice, so after 0.8 + 2 = 2.8 seconds it must have closed by itself.
    StepSeconds(2);
    EXPECT_FALSE(toastAlive);
    EXPECT_EQ(Errors(), "");
}

}  // namespace
