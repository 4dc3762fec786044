#pragma once
// Asks the player to rate the game with five stars; shows and hides at once. However it closes
// (a rating submitted or "later"), the preference "isAppRated" becomes 1, so it is not asked again.
#include "engine/core/Weak.h"
#include "engine/platform/ApplicationSettings.h"
#include "framework/ui/BaseModalDialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Label;
}  // namespace Engine

namespace Kestra::UI {

class DialogManager;

class RateDialog : public Engine::ComponentOf<RateDialog, BaseModalDialog> {
public:
    static void Register();
    static constexpr const char* kRatedKey = "isAppRated";

    // Wires the buttons, clears the rating and asks "How would you rate <product name>?".
    void Show() override;
    // Stores "isAppRated" = 1 and hands the dialog back to the pool.
    void Hide() override;

    // Lights the first `rate` stars (a star's children are its lit graphics); submitting is
    // possible once at least one is lit.
    void RateApplication(int32_t rate);
    void AcceptRating() { Hide(); }
    int32_t Rating() const { return ratedApp; }

    // Not called by the game: opens the application's store page and counts it as rated.
    void OpenStorePage();
    // Not called by the game: thanks the player with the auto-hide notice, then hides.
    void ThankAndHide();

    // The store page's link: "market://details?id=" + the application identifier.
    std::string StorePageUrl() const;

    // Not read; a caller may set them for the follow-ups.
    Engine::Weak<DialogManager> dialogManager;
    int32_t Level = 0;

private:
    void Wire();
    std::string Bind(Engine::ApplicationSettings& settings);

    std::vector<Engine::Weak<Engine::Button>> starButton;
    Engine::Weak<Engine::Button> submitBut;
    Engine::Weak<Engine::Button> laterBut;
    Engine::Weak<Engine::Label> tmTittle;
    int32_t ratedApp = 0;
    std::string applicationSettings;                      // catalogue address
    Engine::Weak<Engine::ApplicationSettings> _settings;  // kept in memory by the template
};

}  // namespace Kestra::UI
