/*
 * Passes the shop's button clicks on as view events and lets the presenter answer them. Close
 * hides the shop, while the ads and gold buttons only write a log line. The presenter opens the
 * shop on one of two tab strips, and both ways in go through Show before they touch the strips.
 */
#include "game/shop/ShopView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "game/menu/TabController.h"
#include "game/shop/ShopCells.h"

namespace Game::Views {

void ShopView::Register() {
    Engine::ComponentType<ShopView>("ShopView")
        .Ref("tabSkin", &ShopView::tabSkin)
        .Ref("tabRoom", &ShopView::tabRoom)
        .Ref("panel1", &ShopView::panel1)
        .Ref("panel2", &ShopView::panel2)
        .Ref("panel3", &ShopView::panel3)
        .Ref("btnClose", &ShopView::btnClose)
        .Ref("btnAds", &ShopView::btnAds)
        .Ref("btnGold", &ShopView::btnGold);
}

void ShopView::Initialize() {
    BaseView::Initialize();
    // Pairs each button with its event and the name used in the error line. The listener copies
    // the event pointer, as the loop variables are gone by the time of a click; a missing button
    // does not stop the others from being wired.
    for (auto [button, event, name] : {std::tuple{&btnClose, &OnClickClose, "btnClose"},
                                       std::tuple{&btnAds, &OnClickAds, "btnAds"},
                                       std::tuple{&btnGold, &OnClickGold, "btnGold"}}) {
        if (Engine::Button* live = button->Get())
            live->OnClick().AddListener([event = event] { event->Invoke(); });
        else
            Engine::Log::Error("The shop view on " + Owner().Name() + " has no " + name);
    }
}

void ShopPresenter::AddViews() {
    shopView = AddView<ShopView>(true);
    ShopView* view = shopView.Get();
    // Without a view there is nothing to listen to; ShowRoom and ShowSkin check for it again.
    if (!view) return;
    view->OnClickClose.AddListener([this] { Hide(); });
    // The two lines are crossed over, as the buttons have always logged them.
    view->OnClickAds.AddListener([] { Engine::Log::Line("Click Button Gold"); });
    view->OnClickGold.AddListener([] { Engine::Log::Line("Click Button Ads"); });
}

void ShopPresenter::ShowRoom() {
    Show();
    if (ShopView* view = shopView.Get()) {
        // Each strip is checked on its own, so a missing one does not keep the other from
        // switching.
        if (TabController* room = view->TabRoom()) room->ShowTab();
        if (TabController* skin = view->TabSkin()) skin->HideTab();
    }
}

// Mirrors ShowRoom; a change to how the strips are switched belongs in both.
void ShopPresenter::ShowSkin() {
    Show();
    if (ShopView* view = shopView.Get()) {
        if (TabController* skin = view->TabSkin()) skin->ShowTab();
        if (TabController* room = view->TabRoom()) room->HideTab();
    }
}

}  // namespace Game::Views
