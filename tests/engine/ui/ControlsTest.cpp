/*
 * Drives toggles, input fields and scroll lists through the display's event system, the way
 * touches and keys would reach them. Calls on display.Events() take effect at once, while the
 * Queue functions hold input until the next Step. Rectangles placed at {0, 0} are centred on the
 * screen, so taps at (270, 480) hit them. The scroll list fixture adds a recycled list whose
 * buttons record the index they were last bound to.
 */
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/ui/UiFixture.h"

#include <string>
#include <vector>

namespace {

using Engine::Key;
using Engine::Vec2;

class ControlsTest : public Testing::UiFixture {
protected:
    ControlsTest() : canvas(MakeCanvas("canvas")) {}

    Engine::GameObject& canvas;
};

TEST_F(ControlsTest, AToggleFlipsOnTapAndShowsItsCheckmark) {
    auto& background = MakeImage(canvas, "toggle", {0, 0}, {100, 100});
    auto& toggle = background.Owner().AddComponent<Engine::Toggle>();
    auto& mark = MakeImage(background.Owner(), "mark", {0, 0}, {50, 50});
    // The mark lies over the middle of the toggle, exactly where the test taps, so it is taken out
    // of hit testing.
    mark.SetTouchTarget(false);
    toggle.SetCheckmark(&mark);
    std::vector<bool> changes;
    toggle.OnValueChanged().AddListener([&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(mark.Enabled());

    display.Events().Tap({270, 480});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.Enabled());
    display.Events().Tap({270, 480});
    // False as the second argument changes the state without telling the listeners, which is why
    // only the two taps are recorded.
    toggle.SetIsOn(true, false);  // set quietly
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, AnInputFieldEditsCodePointsUntilEnter) {
    auto& box = MakeImage(canvas, "field", {0, 0}, {300, 60});
    auto& field = box.Owner().AddComponent<Engine::InputField>();
    auto& text = MakeRect(box.Owner(), "text", {0, 0}, {300, 60}).AddComponent<Engine::Label>();
    text.SetTouchTarget(false);
    auto& placeholder = MakeRect(box.Owner(), "hint", {0, 0}, {300, 60}).AddComponent<Engine::Label>();
    placeholder.SetTouchTarget(false);
    field.SetTextComponent(&text);
    field.SetPlaceholder(&placeholder);
    // The limit counts code points, not bytes: "n\xc3\xa9ve" is five bytes but uses up four of the
    // six.
    field.SetCharacterLimit(6);
    std::vector<std::string> ended;
    field.OnEndEdit().AddListener([&](const std::string& value) { ended.push_back(value); });

    display.Events().TextInput("ignored");  // nothing is being edited
    EXPECT_EQ(field.Text(), "");
    EXPECT_TRUE(placeholder.Enabled());

    // The tap must come first in the queue, because it gives the field the focus that the text and
    // the key behind it need. A single Step then handles them in order.
    display.QueueTap({270, 480});
    display.QueueText("n\xc3\xa9ve");
    display.QueueText("\nsss");  // no line breaks; over the limit of six: cut
    display.QueueKey(Key::Backspace);
    Step();
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(display.Events().Selected(), &field);
    // Four characters, then the line break is dropped and two of the three "s" fit. Backspace
    // removes one of those, leaving five.
    EXPECT_EQ(field.Text(), "n\xc3\xa9ves");
    // The caret is added only to the label that shows the text; the field's own value does not
    // contain it.
    EXPECT_EQ(text.Text(), "n\xc3\xa9ves|");
    EXPECT_FALSE(placeholder.Enabled());

    display.QueueKey(Key::Enter);
    Step();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(text.Text(), "n\xc3\xa9ves");
    EXPECT_EQ(ended, (std::vector<std::string>{"n\xc3\xa9ves"}));

    display.Events().Tap({270, 480});
    display.Events().Tap({10, 10});  // tapping elsewhere ends the edit too
    EXPECT_FALSE(field.IsFocused());
    // The second edit changed nothing, but its end is still reported.
    EXPECT_EQ(ended.size(), 2u);
}

class ScrollListTest : public ControlsTest {
protected:
    // A 300-tall viewport of 50-tall items; each item is a button that records its index.
    ScrollListTest() {
        auto& viewport = MakeImage(canvas, "list", {0, 0}, {200, 300});
        list = &viewport.Owner().AddComponent<Engine::ScrollList>();
        // The fixture owns the template, which belongs to no world; the list is given only a raw
        // pointer to it.
        itemTemplate = Engine::GameObject::CreateDetached("item");
        itemTemplate->AddComponent<Engine::RectTransform>();
        itemTemplate->AddComponent<Engine::Image>();
        itemTemplate->AddComponent<Engine::Button>();
        list->SetItemTemplate(itemTemplate.get());
        list->SetItemHeight(50);
        list->SetBindItem([this](int index, Engine::GameObject& item) {
            ++binds;
            auto& button = *item.GetComponent<Engine::Button>();
            // Item objects are reused for other indices. Without clearing, a tap on a reused item
            // would also record the indices it stood for before.
            button.OnClick().RemoveAllListeners();
            button.OnClick().AddListener([this, index] { tapped.push_back(index); });
        });
        list->SetItemCount(100);
    }

    std::vector<int> Visible() const {
        std::vector<int> indices;
        for (const auto& [index, item] : list->VisibleItems()) indices.push_back(index);
        return indices;
    }

    std::unique_ptr<Engine::GameObject> itemTemplate;
    Engine::ScrollList* list = nullptr;
    std::vector<int> tapped;
    int binds = 0;
};

TEST_F(ScrollListTest, KeepsOnlyTheVisibleItemsAndReusesThem) {
    // Six items fill the 300-tall viewport exactly; a seventh is kept because a scroll between two
    // items shows parts of seven.
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // The view spans 525..825, so item 10 (500..550) is cut at the top and item 16 (800..850) at
    // the bottom.
    list->SetScrollPosition(525);
    EXPECT_EQ(Visible(), (std::vector<int>{10, 11, 12, 13, 14, 15, 16}));
    // Far beyond the end, so the position is clamped to the content height less the viewport: 5000
    // - 300 = 4700.
    list->SetScrollPosition(1e6f);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->MaxScroll());
    EXPECT_FLOAT_EQ(list->MaxScroll(), 100 * 50 - 300);
    EXPECT_EQ(Visible().back(), 99);
    // Every item object ever made is a child of the content: no more than a screenful.
    auto* content = list->Owner().GetTransform().Find("Content");
    ASSERT_NE(content, nullptr);
    EXPECT_LE(content->ChildCount(), 8u);
}

TEST_F(ScrollListTest, DraggingScrollsAndTappingAnItemReachesIt) {
    // The list's top edge is at y 330 on the screen; item 1 spans 380..430.
    display.Events().Tap({270, 400});
    EXPECT_EQ(tapped, (std::vector<int>{1}));

    display.Events().PointerDown({270, 600});
    display.Events().PointerMove({270, 500});
    // The release itself moves another 100, which counts as well: 600 to 400 is a scroll of 200.
    display.Events().PointerUp({270, 400});
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 200);
    EXPECT_EQ(tapped.size(), 1u);  // a drag is no tap

    // The point lies 70 below the list's top edge; with the scroll of 200 that is 270 into the
    // content, and 270 / 50 falls in item 5.
    display.Events().Tap({270, 400});  // now item 5 is there
    EXPECT_EQ(tapped.back(), 5);
}

}  // namespace
