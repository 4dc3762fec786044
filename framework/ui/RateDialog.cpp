/*
 * Runs the rating dialog: Show wires the buttons and clears the stars, a star tap sets the rating
 * through RateApplication, and submit and later both end in Hide. Hide writes the rated preference
 * and gives the object back to the pool. The number of stars is not saved; it stays in ratedApp
 * until the next Show.
 */
#include "framework/ui/RateDialog.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Url.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "framework/scenes/PoolService.h"
#include "framework/ui/DialogManager.h"
#include "framework/ui/ModalDialogs.h"

namespace Kestra::UI {

namespace {

// Saved at once: the player is not asked again even if the game is killed before it quits.
void StoreRated() {
    if (!Engine::Preferences::Exists()) {
        Engine::Log::Error("No preference store to keep {0}", RateDialog::kRatedKey);
        return;
    }
    Engine::Preferences& preferences = Engine::Preferences::Current();
    preferences.SetInt(RateDialog::kRatedKey, 1);
    preferences.Save();
}

}  // namespace

void RateDialog::Register() {
    Engine::ComponentType<RateDialog>("RateDialog")
        .Ref("starButton", &RateDialog::starButton)
        .Ref("submitBut", &RateDialog::submitBut)
        .Ref("laterBut", &RateDialog::laterBut)
        .Ref("tmTittle", &RateDialog::tmTittle)
        .AssetRef<Engine::ApplicationSettings>("applicationSettings", &RateDialog::applicationSettings,
                                               &RateDialog::Bind);
}

std::string RateDialog::Bind(Engine::ApplicationSettings& settings) {
    // Held weakly, so each reader checks it and falls back to an empty name or identifier.
    _settings = &settings;
    return "";
}

void RateDialog::Show() {
    BaseModalDialog::Show();
    Wire();
    // Clears the rating a pooled dialog carries over, which also disables submit until a star is
    // tapped.
    RateApplication(0);
    if (tmTittle)
        tmTittle->SetText("How would you rate " + (_settings ? _settings->ProductName() : std::string()) + "?");
}

// Shown again from the pool, the dialog would otherwise answer each tap once per showing.
void RateDialog::Wire() {
    auto wire = [self = Engine::Weak<RateDialog>(this)](const Engine::Weak<Engine::Button>& button, auto action) {
        if (!button) return;
        button->OnClick().RemoveAllListeners();
        button->OnClick().AddListener([self, action] {
            if (RateDialog* dialog = self.Get()) action(*dialog);
        });
    };
    wire(submitBut, [](RateDialog& dialog) { dialog.AcceptRating(); });
    wire(laterBut, [](RateDialog& dialog) { dialog.Hide(); });
    // The rating is the star's index plus one, so index 0 gives 1; it is copied into the listener,
    // which outlives the loop.
    for (size_t i = 0; i < starButton.size(); ++i)
        wire(starButton[i], [rate = static_cast<int32_t>(i + 1)](RateDialog& dialog) { dialog.RateApplication(rate); });
}

void RateDialog::RateApplication(int32_t rate) {
    ratedApp = rate;
    if (submitBut) submitBut->SetInteractable(rate > 0);
    for (size_t i = 0; i < starButton.size(); ++i) {
        if (!starButton[i]) continue;
        // A rate of 3 lights indices 0, 1 and 2. Only the children are switched, so an unlit
        // star's own object stays active.
        const bool lit = static_cast<int32_t>(i) < rate;
        for (const auto& child : starButton[i]->Owner().Children()) child->SetActive(lit);
    }
}

void RateDialog::Hide() {
    // A second Hide would hand the pooled object back again.
    if (!IsOpen()) return;
    BaseModalDialog::Hide();
    StoreRated();
    // Comes last, because after this the object belongs to the pool.
    SceneManagement::PoolService().Despawn(Owner());
}

std::string RateDialog::StorePageUrl() const {
    return "market://details?id=" + (_settings ? _settings->Identifier() : std::string());
}

void RateDialog::OpenStorePage() {
    Engine::OpenUrl(StorePageUrl());
    StoreRated();
}

void RateDialog::ThankAndHide() {
    AutoHideNotificationDialog* notice = nullptr;
    // The caller has to set dialogManager; without it, or when the notice cannot be shown, the
    // dialog just hides.
    if (DialogManager* manager = dialogManager.Get();
        manager && manager->TryShowModalDialog(DialogId::GenericAutoHide, notice))
        notice->SetText("Thank you for your valuable feedback!");
    Hide();
}

}  // namespace Kestra::UI
