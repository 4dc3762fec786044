/*
 * Runs a strip of tabs of which one is current. A tapped button makes its TabButton raise OnClick
 * with itself, and the controller, listening to its tabs, switches the old one off and the new one
 * on before announcing the change. Separately, the whole strip is shown or hidden by enabling its
 * canvas and the touch receivers gathered in Awake.
 */
#include "game/menu/TabController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiComponents.h"
#include "framework/services/TypeName.h"

namespace Game::Views {

void TabButton::Register() {
    Engine::ComponentType<TabButton>("TabButton")
        .Ref("button", &TabButton::button)
        .Ref("bgImage", &TabButton::bgImage)
        .Custom("activeTex", [](Engine::FieldReader& reader,
                                TabButton& tab) { tab.activeTex = Engine::ReadSpriteField(reader); })
        .Custom("deactiveTex", [](Engine::FieldReader& reader,
                                  TabButton& tab) { tab.deactiveTex = Engine::ReadSpriteField(reader); })
        .Field("id", &TabButton::id)
        .Ref("content", &TabButton::content);
}

void TabButton::Awake() {
    if (Engine::Button* tapped = button.Get()) tapped->OnClick().AddListener([this] { OnClick.Invoke(this); });
}

void TabButton::SetActive(bool active) {
    _isActive = active;
    if (Engine::Image* background = bgImage.Get()) background->SetSprite(active ? activeTex : deactiveTex);
    // The content's canvas and its object are switched together; a tab without content only
    // changes its background.
    if (Engine::Canvas* surface = content.Get()) {
        surface->SetEnabled(active);
        surface->Owner().SetActive(active);
    }
}

void TabController::Register() {
    Engine::ComponentType<TabController>("TabController")
        .Ref("tabs", &TabController::tabs)
        .Ref("startingTab", &TabController::startingTab);
}

void TabController::Awake() {
    _currentTab = startingTab;
    if (TabButton* starting = startingTab.Get()) starting->SetActive(true);
    // Raised once for the starting tab too, so a listener must be added before this Awake to hear
    // it.
    OnChangeTab.Invoke();
    for (const auto& tab : tabs)
        if (TabButton* live = tab.Get()) live->OnClick.AddListener([this](TabButton* tapped) { TabClickHandler(tapped); });
    Owner().SetActive(true);
    _canvas = Owner().GetComponent<Engine::Canvas>();
    // Collected once: a receiver added under the strip later is not switched by ShowTab and
    // HideTab.
    for (Engine::TouchReceiver* receiver : Owner().GetComponentsInChildren<Engine::TouchReceiver>(true))
        _touchReceivers.emplace_back(receiver);
    if (!_canvas)
        Engine::Log::Error("The view " + Kestra::Util::ClassName(typeid(*this)) + " on " + Owner().Name() +
                           " has no drawing surface (Canvas); it cannot be shown or hidden");
}

void TabController::TabClickHandler(TabButton* tabButton) {
    // Tapping the current tab changes nothing and raises no event.
    if (tabButton == CurrentTab()) return;
    if (TabButton* current = CurrentTab()) current->SetActive(false);
    // Updated before OnChangeTab goes out, so listeners that ask for CurrentTab get the new tab.
    _currentTab = tabButton;
    tabButton->SetActive(true);
    OnChangeTab.Invoke();
}

void TabController::ShowTab() { SetShown(true); }
void TabController::HideTab() { SetShown(false); }

void TabController::SetShown(bool shown) {
    Engine::Canvas* canvas = _canvas.Get();
    // Without a canvas the receivers are left alone as well; Awake has already logged the reason.
    if (!canvas) return;
    canvas->SetEnabled(shown);
    for (const auto& receiver : _touchReceivers)
        if (Engine::TouchReceiver* live = receiver.Get()) live->SetEnabled(shown);
}

}  // namespace Game::Views
