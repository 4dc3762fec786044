/*
 * Tests the shop from its data up to the screen: loading item lists by label, filling one page of
 * cells, and the whole view with its tabs, panels and buttons. ShopTest uses the real catalogue
 * through ShopFixture, where OpenShop must run before anything touches the view. ShopPageTest
 * needs no content and builds its page and items in code. Many checks compare sprite pointers, so
 * an icon identifies the item that it came from.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "tests/game/shop/ShopFixture.h"

#include <filesystem>

namespace Game::Views {
namespace {

using Engine::GameObject;
using Engine::LogLevel;

class ShopTest : public Testing::ShopFixture {};

// An image that was never assigned counts as not shown. Only the image's own active flag is read,
// so a hidden parent makes no difference; panels are checked with ActiveInHierarchy instead.
bool Shown(const Engine::Weak<Engine::Image>& image) { return image && image->Owner().ActiveSelf(); }

TEST_F(ShopTest, ResourcesLoadEachKindByItsLabelAndLookInTheSavesKindOnly) {
    Await(resources.Init());
    ASSERT_NE(resources.BallItems(), nullptr);
    EXPECT_EQ(resources.BallItems()->size(), 4u);
    EXPECT_EQ(resources.TubeItems(), nullptr) << "Init loads the balls only";
    ASSERT_NE(resources.GetBallData("ball-ocean"), nullptr);
    EXPECT_EQ(resources.GetBallData("ball-ocean")->ItemName(), "Ocean");
    EXPECT_NE(resources.GetBallData("ball-ocean")->Icon(), nullptr);

    Await(resources.LoadTubeItems());
    // The id exists, but among the balls. The save says Tube, so only the tube list is searched
    // and nothing is found.
    ShopItemSave save{.Id = "ball-ocean", .Unlock = true, .ShopItemType = ShopItemType::Tube};
    EXPECT_EQ(resources.GetItemData(save), nullptr);
    save.Id = "tube-mint";
    EXPECT_EQ(resources.GetItemData(save), resources.TubeItems()->at(1).Get());
    // With a kind outside the known lists the lookup gives null, even though the id is a loaded
    // tube.
    save.ShopItemType = static_cast<ShopItemType>(7);
    EXPECT_EQ(resources.GetItemData(save), nullptr);

    resources.Dispose();
    EXPECT_EQ(resources.BallItems(), nullptr);
    EXPECT_EQ(Errors(), "");
}

TEST_F(ShopTest, AFailedLoadEndsItsTaskAndALaterCallTriesAgain) {
    resources.ballReference = "NoSuchLabel";
    Engine::Task<> load = resources.LoadBallItems();
    // Steps the host directly instead of using Await, which would rethrow the failure expected
    // here. After 60 steps it gives up, and the IsFaulted check then fails.
    host.StepUntil([&] { return load.IsCompleted(); }, 60);
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_EQ(resources.BallItems(), nullptr);
    resources.ballReference = "ShopBalls";
    Await(resources.LoadBallItems());
    EXPECT_EQ(resources.BallItems()->size(), 4u);
}

// A page of four cells made in code, over eight items of which the odd ones are unlocked.
class ShopPageTest : public Testing::EngineFixture {
protected:
    // Every item and every select or deselect state gets a sprite of its own, so that pointer
    // comparisons can tell them apart.
    ShopPageTest() {
        for (int i = 0; i < 8; ++i) {
            auto& item = items.emplace_back(std::make_unique<ShopItemData>());
            item->id = "item" + std::to_string(i);
            item->Unlock = i % 2 == 1;
            item->icon = std::make_shared<Engine::Sprite>();
            // The list only refers to the item; items owns it. Since items is declared before
            // list, it is also destroyed after it.
            list.emplace_back(item.get());
        }
        GameObject& pageObject = world().CreateObject("Page");
        for (int i = 0; i < 4; ++i) {
            GameObject& cellObject = world().CreateObject("Cell", &pageObject.GetTransform());
            auto& cell = cellObject.AddComponent<ShopItemView>();
            // Lock, check mark and icon are separate child objects, so each can be hidden alone;
            // the background sits on the cell itself.
            for (auto* image : {&cell.lockIcon, &cell.checkIcon, &cell.itemIcon})
                *image = &world().CreateObject("Image", &cellObject.GetTransform()).AddComponent<Engine::Image>();
            cell.background = &cellObject.AddComponent<Engine::Image>();
            cell.selectSpr = std::make_shared<Engine::Sprite>();
            cell.deselectSpr = std::make_shared<Engine::Sprite>();
            cells.push_back(&cell);
            // The page reaches its cells through this list, not through the hierarchy: the cells
            // hang under "Page", while the component sits on "Pages".
            page.rowCellViews.emplace_back(&cell);
        }
    }
    std::vector<std::unique_ptr<ShopItemData>> items;
    ShopItemList list;
    ShopPage& page = world().CreateObject("Pages").AddComponent<ShopPage>();
    std::vector<ShopItemView*> cells;
};

TEST_F(ShopPageTest, FillsCellsUpToTheEndOfTheDataAndLeavesTheRestAsTheyWere) {
    // Clears the icons first, so that a cell left untouched is recognisable by its null sprite.
    for (ShopItemView* cell : cells) cell->SetItemIcon(nullptr);
    // Starting at 6 of 8 items, cells 0 and 1 take items 6 and 7, and cells 2 and 3 find no data.
    page.SetData(list, 6);
    EXPECT_EQ(cells[0]->itemIcon->GetSprite(), items[6]->icon);
    EXPECT_EQ(cells[1]->itemIcon->GetSprite(), items[7]->icon);
    EXPECT_EQ(cells[2]->itemIcon->GetSprite(), nullptr);
    EXPECT_EQ(cells[3]->itemIcon->GetSprite(), nullptr);
    // Item 6 is locked: only its lock shows. Item 7 is owned: its check mark and image show.
    EXPECT_TRUE(Shown(cells[0]->lockIcon));
    // The locked cell did receive its sprite, as checked above; its image is merely hidden.
    EXPECT_FALSE(Shown(cells[0]->checkIcon) || Shown(cells[0]->itemIcon));
    EXPECT_FALSE(Shown(cells[1]->lockIcon));
    EXPECT_TRUE(Shown(cells[1]->checkIcon) && Shown(cells[1]->itemIcon));
}

TEST_F(ShopPageTest, SelectionMovesWithinAPageAndReselectingDoesNothing) {
    page.ItemClickHandle(cells[1]);
    EXPECT_EQ(page.CurrentItem(), cells[1]);
    EXPECT_EQ(cells[1]->background->GetSprite(), cells[1]->selectSpr);
    // The first selection writes one log line. That count is the baseline for showing that a
    // repeated click on the same cell stops before doing anything.
    EXPECT_EQ(log.Count(LogLevel::Line), 1u);
    page.ItemClickHandle(cells[1]);
    EXPECT_EQ(log.Count(LogLevel::Line), 1u) << "selecting the selected cell writes nothing";
    page.ItemClickHandle(cells[2]);
    // Moving the selection restores the old cell as well: its background goes back to the
    // deselected sprite and its check mark disappears.
    EXPECT_EQ(cells[1]->background->GetSprite(), cells[1]->deselectSpr);
    EXPECT_FALSE(Shown(cells[1]->checkIcon));
    EXPECT_TRUE(Shown(cells[2]->checkIcon));
    EXPECT_EQ(page.CurrentItem(), cells[2]);
}

TEST_F(ShopTest, TheShopOpensOnTheSkinStripWithOnePagePerItem) {
    ShopView& view = OpenShop();
    EXPECT_EQ(Errors(), "");
    // Four balls make four list cells, each a whole page of which only the first cell view is
    // checked below.
    EXPECT_EQ(view.Panel1()->GetNumberOfCells(), 4);
    EXPECT_FLOAT_EQ(view.Panel1()->GetCellViewSize(3), 782);
    EXPECT_TRUE(view.Panel1()->Owner().ActiveInHierarchy());
    EXPECT_FALSE(view.Panel2()->Owner().ActiveInHierarchy());
    // The two strips are switched by enabling their canvas, whereas the panels inside a strip are
    // switched by activating their objects.
    EXPECT_TRUE(view.TabSkin()->Owner().GetComponent<Engine::Canvas>()->Enabled());
    EXPECT_FALSE(view.TabRoom()->Owner().GetComponent<Engine::Canvas>()->Enabled());

    // Page k shows item k.
    const auto& pages = view.Panel1()->Scroller()->VisibleItems();
    ASSERT_FALSE(pages.empty());
    // The scroller holds only the pages in view, paired with their data index, so the index and
    // not the loop position selects the item to compare.
    for (const auto& [index, page] : pages) {
        ShopItemView* cell = page->GetComponent<ShopPage>()->rowCellViews[0].Get();
        EXPECT_EQ(cell->itemIcon->GetSprite(), resources.BallItems()->at(index)->icon) << index;
        EXPECT_EQ(Shown(cell->lockIcon), !resources.BallItems()->at(index)->Unlock) << index;
    }

    // The picture stays in the temp folder after the test for a look by eye; the next run writes
    // to the same name.
    auto shot = std::filesystem::temp_directory_path() / "quill-shop-skin.png";
    EXPECT_TRUE(display.SaveScreenshot(shot.string()));
}

TEST_F(ShopTest, TappingTabsSwapsPanelsAndTheStartingTabRaisesNothing) {
    ShopView& view = OpenShop();
    int changes = 0;
    // The listener is added after the shop has opened, so only the taps below are counted.
    view.TabSkin()->OnChangeTab.AddListener([&] { ++changes; });
    TabButton* balls = view.TabSkin()->tabs[0].Get();
    TabButton* tubes = view.TabSkin()->tabs[1].Get();
    // Balls is already the current tab, so tapping it must not raise a change.
    Tap(balls->Owner());
    EXPECT_EQ(changes, 0);
    Tap(tubes->Owner());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view.TabSkin()->CurrentTab(), tubes);
    EXPECT_EQ(balls->bgImage->GetSprite(), balls->deactiveTex);
    EXPECT_EQ(tubes->bgImage->GetSprite(), tubes->activeTex);
    EXPECT_FALSE(view.Panel1()->Owner().ActiveInHierarchy());
    EXPECT_TRUE(view.Panel2()->Owner().ActiveInHierarchy());
    // The tube panel got its data while it was inactive. One more frame passes after it becomes
    // active before its pages are read.
    Step();
    // A panel shown for the first time now still shows its items: the glass tube is owned.
    const auto& pages = view.Panel2()->Scroller()->VisibleItems();
    ASSERT_FALSE(pages.empty());
    ShopItemView& glass = *pages.front().second->GetComponent<ShopPage>()->rowCellViews[0];
    EXPECT_EQ(glass.itemIcon->GetSprite(), resources.TubeItems()->at(0)->icon);
    EXPECT_FALSE(Shown(glass.lockIcon));
    EXPECT_TRUE(display.SaveScreenshot((std::filesystem::temp_directory_path() / "quill-shop-tubes.png").string()));
}

TEST_F(ShopTest, TappingAPageCellSelectsItAndTheButtonsCloseOrLog) {
    ShopView& view = OpenShop();
    // Taken from the visible pages, because a tap needs a cell that is on the screen.
    GameObject& firstPage = *view.Panel1()->Scroller()->VisibleItems().front().second;
    ShopItemView& cell = *firstPage.GetComponent<ShopPage>()->rowCellViews[0];
    Tap(cell.Owner());
    EXPECT_EQ(firstPage.GetComponent<ShopPage>()->CurrentItem(), &cell);
    EXPECT_TRUE(log.Contains("Select Item", LogLevel::Line));

    Tap(view.btnAds->Owner());
    EXPECT_TRUE(log.Contains("Click Button Gold", LogLevel::Line));
    Tap(view.btnGold->Owner());
    EXPECT_TRUE(log.Contains("Click Button Ads", LogLevel::Line));

    // Switches strips directly through the presenter, as OpenShop did with ShowSkin.
    presenter->ShowRoom();
    Step();
    EXPECT_TRUE(view.TabRoom()->Owner().GetComponent<Engine::Canvas>()->Enabled());
    EXPECT_FALSE(view.TabSkin()->Owner().GetComponent<Engine::Canvas>()->Enabled());
    EXPECT_TRUE(display.SaveScreenshot((std::filesystem::temp_directory_path() / "quill-shop-rooms.png").string()));

    Tap(view.btnClose->Owner());
    // One step after the tap both the presenter and the view are hidden; no fade has to be waited
    // for.
    EXPECT_FALSE(presenter->IsShowing());
    EXPECT_FALSE(view.IsShowing());
}

TEST_F(ShopTest, AFiveHundredItemPanelScrollsWithAConstantNumberOfPages) {
    ShopView& view = OpenShop();
    auto many = std::make_shared<ShopItemList>();
    // The four balls repeat over the 500 entries, so no extra content is needed: entry 499 is ball
    // 3.
    for (int i = 0; i < 500; ++i) many->push_back(resources.BallItems()->at(i % 4));
    ShopPanel& panel = *view.Panel1();
    // Loading again replaces the four-item list that OpenShop had put in this panel.
    panel.LoadData(many);
    Step();
    Engine::Transform* content = panel.GetTransform().Find("Content");
    ASSERT_NE(content, nullptr);
    // A 1420-tall panel of 782-tall pages shows at most three at once (the page template is kept
    // beside the content, not in it).
    Engine::ScrollList& list = *panel.Scroller();
    // Steps of 300 are shorter than a page, so pages are caught partly scrolled off. At 500, for
    // example, the first page still shows 282 and the second 782, which leaves 356 of the 1420 for
    // a third.
    for (float position = 0; position <= list.MaxScroll(); position += 300) {
        list.SetScrollPosition(position);
        EXPECT_LE(content->ChildCount(), 3u) << position;
    }
    // The loop can stop short of the end, so the last position is set explicitly before checking
    // that entry 499, the last of 500, is reached.
    list.SetScrollPosition(list.MaxScroll());
    Step();
    EXPECT_EQ(list.VisibleItems().back().first, 499);
    EXPECT_EQ(content->ChildCount(), 3u);
}

}  // namespace
}  // namespace Game::Views
