#pragma once
// The scrolling item panels of the shop: a panel feeds a recycling scroll list with pages, a page
// shows a row of item cells and remembers its own selected cell, and a cell shows an item's icon or
// its lock.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/UiEvent.h"
#include "game/shop/ShopItemData.h"

#include <memory>
#include <vector>

namespace Engine {
class Button;
class Image;
class ScrollList;
struct Sprite;
}  // namespace Engine

namespace Game::Views {

class ShopItemView : public Engine::ComponentOf<ShopItemView> {
public:
    static void Register();

    // The lock is shown exactly when locked; the check mark and the item image exactly when not.
    void SetLock(bool locked);
    void SetItemIcon(std::shared_ptr<const Engine::Sprite> sprite);
    void SetSelectItem(bool isSelect);

    Engine::Weak<Engine::Button> btnSelect;
    Engine::Weak<Engine::Image> lockIcon;
    Engine::Weak<Engine::Image> checkIcon;
    Engine::Weak<Engine::Image> itemIcon;
    Engine::Weak<Engine::Image> background;
    std::shared_ptr<const Engine::Sprite> selectSpr;
    std::shared_ptr<const Engine::Sprite> deselectSpr;
    Engine::UiEvent<ShopItemView*> OnClickEvent;

protected:
    void Awake() override;
};

class ShopPage : public Engine::ComponentOf<ShopPage> {
public:
    static void Register();

    // Fills the cells from data[startingIndex] on; at the first index past the data it stops, and
    // the remaining cells keep what they showed.
    void SetData(const ShopItemList& data, size_t startingIndex);
    void ItemClickHandle(ShopItemView* itemView);

    ShopItemView* CurrentItem() const { return currentItem.Get(); }
    void SetCurrentItem(ShopItemView* item) { currentItem = item; }

    std::vector<Engine::Weak<ShopItemView>> rowCellViews;
    Engine::Weak<ShopItemView> currentItem;

protected:
    void Awake() override;
};

class ShopPanel : public Engine::ComponentOf<ShopPanel> {
public:
    static void Register();

    static constexpr int NumberOfCellPerRow = 1;
    static constexpr float CellViewSize = 782;  // scroll-axis size of a page, layout units

    // Shows `models` (shared, not copied) from the first page.
    void LoadData(std::shared_ptr<ShopItemList> models);
    const std::shared_ptr<ShopItemList>& Data() const { return data; }

    int GetNumberOfCells() const;
    float GetCellViewSize(int dataIndex) const;
    // Fills a page that the scroll list took from its recycler for `dataIndex`.
    void GetCellView(int dataIndex, Engine::GameObject& page) const;

    Engine::ScrollList* Scroller() const;

    Engine::Weak<Engine::GameObject> shopPageTemplate;
    std::shared_ptr<ShopItemList> data = std::make_shared<ShopItemList>();

protected:
    void Awake() override;
};

}  // namespace Game::Views
