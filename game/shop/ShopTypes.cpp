/*
 * Gathers the registration of the shop's item data, resources, tabs, cells and view in one call,
 * so a new shop type read from content needs its line here.
 */
#include "game/shop/ShopTypes.h"

#include "game/menu/TabController.h"
#include "game/shop/ShopCells.h"
#include "game/shop/ShopItemData.h"
#include "game/shop/ShopResources.h"
#include "game/shop/ShopView.h"

namespace Game {

void RegisterShopTypes() {
    ShopItemData::Register();
    ShopResources::Register();
    Views::TabButton::Register();
    Views::TabController::Register();
    Views::ShopItemView::Register();
    Views::ShopPage::Register();
    Views::ShopPanel::Register();
    Views::ShopView::Register();
}

}  // namespace Game
