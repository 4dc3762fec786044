#pragma once
// The shop screen: two tab strips (skins and rooms) over three item panels, and the close, ads and
// gold buttons; and its presenter, which opens it on either strip.
#include "engine/core/Weak.h"
#include "engine/ui/UiEvent.h"
#include "framework/ui/BaseView.h"
#include "framework/ui/BaseViewPresenter.h"

namespace Engine {
class Button;
}

namespace Game::Views {

class ShopPanel;
class TabController;

class ShopView : public Engine::ComponentOf<ShopView, Kestra::UI::BaseView> {
public:
    static void Register();

    // Also wires the three buttons; one that is not assigned is reported and stays unwired.
    void Initialize() override;

    TabController* TabSkin() const { return tabSkin.Get(); }
    TabController* TabRoom() const { return tabRoom.Get(); }
    ShopPanel* Panel1() const { return panel1.Get(); }
    ShopPanel* Panel2() const { return panel2.Get(); }
    ShopPanel* Panel3() const { return panel3.Get(); }

    Engine::Weak<TabController> tabSkin;
    Engine::Weak<TabController> tabRoom;
    Engine::Weak<ShopPanel> panel1;
    Engine::Weak<ShopPanel> panel2;
    Engine::Weak<ShopPanel> panel3;
    Engine::Weak<Engine::Button> btnClose;
    Engine::Weak<Engine::Button> btnAds;
    Engine::Weak<Engine::Button> btnGold;

    Engine::UiEvent<> OnClickClose;
    Engine::UiEvent<> OnClickAds;
    Engine::UiEvent<> OnClickGold;
};

class ShopPresenter : public Kestra::UI::BaseViewPresenter<> {
public:
    using BaseViewPresenter::BaseViewPresenter;

    // Shows the shop on the room strip (hiding the skin strip), or the other way round.
    void ShowRoom();
    void ShowSkin();

    ShopView* View() const { return shopView.Get(); }

protected:
    void AddViews() override;
    void AddChildren() override {}

private:
    Engine::Weak<ShopView> shopView;
};

}  // namespace Game::Views
