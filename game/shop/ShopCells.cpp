/*
 * Moves shop items from a shared list onto recycled pages, and taps from cells back to their page.
 * LoadData sets the list and its count; the scroll list then asks for pages through GetCellView,
 * which has the page fill its cells. A tap runs from the button through the cell's event to the
 * page, which swaps the selected cell. Selection is kept by cell, not by item.
 */
#include "game/shop/ShopCells.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiComponents.h"

namespace Game::Views {

namespace {

// Switches the image's whole game object, so children go with it; an unassigned image is skipped.
void Show(const Engine::Weak<Engine::Image>& image, bool shown) {
    if (Engine::Image* live = image.Get()) live->Owner().SetActive(shown);
}

}  // namespace

void ShopItemView::Register() {
    Engine::ComponentType<ShopItemView>("ShopItemView")
        .Ref("btnSelect", &ShopItemView::btnSelect)
        .Ref("lockIcon", &ShopItemView::lockIcon)
        .Ref("checkIcon", &ShopItemView::checkIcon)
        .Ref("itemIcon", &ShopItemView::itemIcon)
        .Ref("background", &ShopItemView::background)
        .Custom("selectSpr", [](Engine::FieldReader& reader,
                                ShopItemView& view) { view.selectSpr = Engine::ReadSpriteField(reader); })
        .Custom("deselectSpr", [](Engine::FieldReader& reader, ShopItemView& view) {
            view.deselectSpr = Engine::ReadSpriteField(reader);
        });
}

// The event carries the cell itself, so one page handler can serve all its cells.
void ShopItemView::Awake() {
    if (Engine::Button* button = btnSelect.Get()) button->OnClick().AddListener([this] { OnClickEvent.Invoke(this); });
}

void ShopItemView::SetLock(bool locked) {
    Show(lockIcon, locked);
    Show(checkIcon, !locked);
    Show(itemIcon, !locked);
}

void ShopItemView::SetItemIcon(std::shared_ptr<const Engine::Sprite> sprite) {
    if (Engine::Image* image = itemIcon.Get()) image->SetSprite(std::move(sprite));
}

// The check mark is also set by SetLock, so the later of the two calls decides whether it shows.
void ShopItemView::SetSelectItem(bool isSelect) {
    if (Engine::Image* image = background.Get()) image->SetSprite(isSelect ? selectSpr : deselectSpr);
    Show(checkIcon, isSelect);
    if (isSelect) Engine::Log::Line("Select Item");
}

void ShopPage::Register() {
    Engine::ComponentType<ShopPage>("ShopPage").Ref("rowCellViews", &ShopPage::rowCellViews);
}

void ShopPage::Awake() {
    for (const auto& cell : rowCellViews)
        if (ShopItemView* live = cell.Get())
            live->OnClickEvent.AddListener([this](ShopItemView* tapped) { ItemClickHandle(tapped); });
}

void ShopPage::SetData(const ShopItemList& data, size_t startingIndex) {
    for (size_t i = 0; i < rowCellViews.size(); ++i) {
        size_t index = startingIndex + i;
        // With a start of 3 and four items, the first cell gets item 3 and the second finds index
        // 4 past the end. An item whose load was released reads as null and ends the filling in
        // the same way.
        ShopItemData* item = index < data.size() ? data[index].Get() : nullptr;
        if (!item) break;
        if (ShopItemView* cell = rowCellViews[i].Get()) {
            cell->SetLock(!item->Unlock);
            cell->SetItemIcon(item->icon);
        }
    }
}

// Tapping the selected cell again changes nothing, so a tap cannot clear the selection. Otherwise
// the old cell, if it still exists, is unmarked before the new one is marked.
void ShopPage::ItemClickHandle(ShopItemView* itemView) {
    if (itemView == CurrentItem()) return;
    if (ShopItemView* current = CurrentItem()) current->SetSelectItem(false);
    currentItem = itemView;
    itemView->SetSelectItem(true);
}

void ShopPanel::Register() {
    Engine::ComponentType<ShopPanel>("ShopPanel").Ref("shopPageTemplate", &ShopPanel::shopPageTemplate);
}

void ShopPanel::Awake() {
    Engine::ScrollList* scroller = Scroller();
    if (!scroller) {
        Engine::Log::Error("The shop panel on " + Owner().Name() + " has no ScrollList");
        return;
    }
    // The binding first: setting the height already lays out (and binds) the pages in view.
    scroller->SetBindItem([this](int index, Engine::GameObject& page) { GetCellView(index, page); });
    scroller->SetItemTemplate(shopPageTemplate.Get());
    // One height serves all pages, since GetCellViewSize ignores its index.
    scroller->SetItemHeight(GetCellViewSize(0));
}

Engine::ScrollList* ShopPanel::Scroller() const { return Owner().GetComponent<Engine::ScrollList>(); }

void ShopPanel::LoadData(std::shared_ptr<ShopItemList> models) {
    // A null list becomes an empty one because the count and the page binding use the pointer
    // unchecked. The list is replaced before the count is set, so pages bound from then on read
    // the new items.
    data = models ? std::move(models) : std::make_shared<ShopItemList>();
    if (Engine::ScrollList* scroller = Scroller()) {
        scroller->SetItemCount(GetNumberOfCells());
        scroller->SetScrollPosition(0);
    }
}

int ShopPanel::GetNumberOfCells() const {
    // Rounds up, so a partly filled last row still gets a page: seven items at three per row would
    // give (7 + 2) / 3 = 3. An empty list gives 0.
    return static_cast<int>((data->size() + NumberOfCellPerRow - 1) / NumberOfCellPerRow);
}

float ShopPanel::GetCellViewSize(int) const { return CellViewSize; }

// The index counts pages, not items; multiplying by the row width gives the page's first item. A
// page object without a ShopPage is left as it is.
void ShopPanel::GetCellView(int dataIndex, Engine::GameObject& page) const {
    if (ShopPage* cells = page.GetComponent<ShopPage>())
        cells->SetData(*data, static_cast<size_t>(dataIndex) * NumberOfCellPerRow);
}

}  // namespace Game::Views
