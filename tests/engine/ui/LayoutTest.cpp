/*
 * Checks how labels, size fitters and layout groups agree on sizes and positions. Some tests lay
 * out one rectangle directly with LayoutRebuilder::Rebuild, while the last two let Step run frames
 * and watch whether the canvas decides by itself to lay out. Sizes flow upwards from text to
 * fitter or group, and the resulting positions are read back as world corners or local positions.
 * The expected numbers rest on the fixed glyph widths of the null display's font, so changing a
 * text or a font size means working them out again.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

#include <functional>

namespace {

using Engine::Axis;
using Engine::FitMode;
using Engine::Label;
using Engine::LayoutGroup;
using Engine::RectTransform;
using Engine::Vec2;

// The null display measures with MonospaceFont: at size 20 a code point is 10 wide, a line 24 high.
class LayoutTest : public Testing::UiFixture {
protected:
    LayoutTest() : canvas(MakeCanvas("canvas")) {}

    // The 100 x 100 rectangle is only a starting size, which fitters and groups replace. The font
    // size is fixed at 20 because the callers' expected widths count 10 for a code point.
    Label& MakeLabel(Engine::GameObject& parent, const std::string& text) {
        auto& label = MakeRect(parent, "label", {0, 0}, {100, 100}).AddComponent<Label>();
        label.SetFontSize(20);
        label.SetText(text);
        return label;
    }

    Engine::GameObject& canvas;
};

TEST_F(LayoutTest, AFitterSizesALabelToItsTextAndMargins) {
    Label& label = MakeLabel(canvas, "abcd");
    label.SetMargins({5, 3, 5, 3});
    auto& fitter = label.Owner().AddComponent<Engine::ContentSizeFitter>();
    fitter.SetHorizontalFit(FitMode::PreferredSize);
    fitter.SetVerticalFit(FitMode::PreferredSize);
    Engine::LayoutRebuilder::Rebuild(label.GetRectTransform());
    // Four code points give 40, plus 5 on each side makes 50; one line of 24 plus 3 above and
    // below makes 30.
    EXPECT_EQ(label.GetRectTransform().Size(), (Vec2{50, 30}));
}

TEST_F(LayoutTest, ABubbleGrowsWithItsTextUntilItsWidthIsCappedAndThenWraps) {
    auto& box = MakeRect(canvas, "box", {0, 0}, {10, 10});
    auto& group = box.AddComponent<LayoutGroup>();
    group.SetDirection(Axis::Horizontal);
    group.SetPadding({10, 10, 10, 10});
    group.SetControlsChildSize(Axis::Horizontal, true);
    group.SetControlsChildSize(Axis::Vertical, true);
    auto& fitter = box.AddComponent<Engine::ContentSizeFitter>();
    fitter.SetHorizontalFit(FitMode::PreferredSize);
    fitter.SetVerticalFit(FitMode::PreferredSize);
    Label& text = MakeLabel(box, "aaaa bbbb cccc dddd");
    auto& boxRect = *box.GetComponent<RectTransform>();

    Engine::LayoutRebuilder::Rebuild(boxRect);
    // The text has 19 code points, so 190 wide, and the padding adds 20 to each axis: 210 by 24 +
    // 20 = 44. The 190 left inside just holds the text, so it stays on one line.
    EXPECT_EQ(boxRect.Size(), (Vec2{210, 44}));
    EXPECT_EQ(text.CurrentLayout().Lines().size(), 1u);

    // Past the cap the box stops following the text horizontally and the text wraps inside it.
    fitter.SetHorizontalFit(FitMode::Unconstrained);
    // The horizontal fit has to be released first, or the rebuild would set the width back to 210.
    // With 110 the padding leaves 90 inside, which holds "aaaa bbbb" exactly, so the other two
    // words go to a second line and the height becomes 2 * 24 + 20 = 68.
    boxRect.SetSizeWithCurrentAnchors(Axis::Horizontal, 110);
    Engine::LayoutRebuilder::Rebuild(boxRect);
    EXPECT_EQ(text.GetRectTransform().Size().x, 90);
    EXPECT_EQ(text.CurrentLayout().Lines().size(), 2u);
    EXPECT_EQ(boxRect.Size(), (Vec2{110, 68}));
}

TEST_F(LayoutTest, AGroupStacksItsChildrenWithPaddingSpacingAndAlignment) {
    auto& column = MakeRect(canvas, "column", {0, 0}, {200, 200});
    auto& group = column.AddComponent<LayoutGroup>();
    // The first padding value insets the rows from the left and the third from the top, as the
    // insets below show. No direction is set, so the group stacks downwards by default.
    group.SetPadding({7, 0, 5, 0});
    group.SetSpacing(4);
    std::vector<RectTransform*> rows;
    for (Vec2 size : {Vec2{100, 20}, Vec2{80, 30}, Vec2{60, 10}})
        rows.push_back(MakeRect(column, "row", {0, 0}, size).GetComponent<RectTransform>());
    auto& columnRect = *column.GetComponent<RectTransform>();

    Engine::LayoutRebuilder::Rebuild(columnRect);
    EXPECT_FLOAT_EQ(group.PreferredHeight(), 5 + 20 + 4 + 30 + 4 + 10);
    EXPECT_FLOAT_EQ(group.PreferredWidth(), 7 + 100);
    Vec2 topLeft = columnRect.WorldCorners()[1];
    // Corner 1 is the top left one. World y grows upwards, so the vertical inset is the parent's y
    // minus the row's.
    auto insetOf = [&](RectTransform* row) {
        Vec2 corner = row->WorldCorners()[1];
        return Vec2{corner.x - topLeft.x, topLeft.y - corner.y};
    };
    EXPECT_EQ(insetOf(rows[0]), (Vec2{7, 5}));
    // Each row starts below the one before it plus the spacing: 5 + 20 + 4 = 29, then 29 + 30 + 4
    // = 63.
    EXPECT_EQ(insetOf(rows[1]), (Vec2{7, 29}));
    EXPECT_EQ(insetOf(rows[2]), (Vec2{7, 63}));

    group.SetChildAlignment({0.5f, 1});  // centred across, pushed to the bottom
    Engine::LayoutRebuilder::Rebuild(columnRect);
    // Across, 200 - 7 - 60 = 133 is free and half of it is added to the padding, giving 73.5.
    // Down, the content takes 73 of 200, so the rows move by 127 and the last one, 10 high, starts
    // at 190 and ends on the bottom edge.
    EXPECT_EQ(insetOf(rows[2]), (Vec2{7 + (200 - 7 - 60) / 2.0f, 63 + (200 - 73)}));
}

// A canvas lays out again after a change below it, and only then. The column stacks two labels
// (a line is 24 high) and an empty row and sizes itself to them; each change shows in the next
// frame as a new place of the last row.
TEST_F(LayoutTest, AChangeAfterALaidOutFrameIsLaidOutInTheNext) {
    auto& other = MakeCanvas("other");
    auto& column = MakeRect(canvas, "column", {0, 0}, {200, 10});
    auto& group = column.AddComponent<LayoutGroup>();
    group.SetControlsChildSize(Axis::Horizontal, true);
    group.SetControlsChildSize(Axis::Vertical, true);
    column.AddComponent<Engine::ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    Label& first = MakeLabel(column, "aaaa");  // one line: 24 high
    auto& middle = *MakeRect(column, "middle", {0, 0}, {100, 30}).GetComponent<RectTransform>();
    middle.Owner().AddComponent<Label>().SetFontSize(20);
    middle.Owner().GetComponent<Label>()->SetText("bb");
    auto& last = *MakeRect(column, "last", {0, 0}, {100, 10}).GetComponent<RectTransform>();
    auto& root = *canvas.GetComponent<Engine::Canvas>();
    // Measured from the column's own top edge, because the fitter changes the column's height and
    // with it the place of that edge on the screen.
    auto lastTop = [&] { return column.GetComponent<RectTransform>()->WorldCorners()[1].y - last.WorldCorners()[1].y; };

    struct Case {
        const char* name;
        std::function<void()> change;
        float lastTop;  // below the column's top edge, after the change
    };
    // At rest two lines of 24 lie above the last row, giving 48. A second line or a doubled font
    // size adds 24, two gaps of 5 add 10, and a hidden or moved middle row takes 24 away.
    const Case cases[] = {
        {"nothing", [] {}, 48},
        {"a text of more lines", [&] { first.SetText("aaaa\nbbbb"); }, 72},
        {"a text of another size", [&] { first.SetFontSize(40); }, 72},
        {"the spacing", [&] { group.SetSpacing(5); }, 58},
        {"a row hidden", [&] { middle.Owner().SetActive(false); }, 24},
        {"a row moved to another canvas", [&] { middle.GetTransform().SetParent(&other.GetTransform()); }, 24},
        {"the rows reordered", [&] { last.GetTransform().SetAsFirstSibling(); }, 0},
        {"a narrower column wraps a text",
         [&] {
             // At 30 wide the 40 wide "aaaa" breaks into two lines while "bb" still fits, so 48 +
             // 24 = 72.
             column.GetComponent<RectTransform>()->SetSizeDelta({30, 10});
         },
         72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This frame lays out the starting state, including what the previous case undid. The
        // canvas must be clean afterwards, or the next frame would lay out anyway and prove
        // nothing about the change.
        Step();
        EXPECT_FALSE(root.LayoutDirty());
        c.change();
        Step();
        EXPECT_FLOAT_EQ(lastTop(), c.lastTop);
        // Undone, for the next case.
        first.SetText("aaaa");
        first.SetFontSize(20);
        group.SetSpacing(0);
        middle.Owner().SetActive(true);
        middle.GetTransform().SetParent(&column.GetTransform());
        middle.GetTransform().SetSiblingIndex(1);
        // The last row has to return to the end, since the expected numbers count the heights
        // above it.
        last.GetTransform().SetAsLastSibling();
        column.GetComponent<RectTransform>()->SetSizeDelta({200, 10});
    }
}

TEST_F(LayoutTest, ACanvasWithoutChangesIsNotLaidOutAgain) {
    auto& row = *MakeRect(canvas, "row", {0, 0}, {100, 10}).GetComponent<RectTransform>();
    Step();
    // Nothing lays the rectangle out between frames, so a hand-placed position stays put.
    row.GetTransform().SetLocalPosition({33, 44, 0});
    // Two frames pass with no change that asks for a layout. A canvas that laid out regardless
    // would put the row back at its anchor.
    Step(2);
    EXPECT_EQ(row.GetTransform().LocalPosition(), (Engine::Vec3{33, 44, 0}));
    display.Resize(600, 900);  // a new screen size lays out everything
    Step();
    // The row is anchored to the centre of its canvas with no offset, so a real layout returns it
    // to zero whatever the screen size.
    EXPECT_EQ(row.GetTransform().LocalPosition(), (Engine::Vec3{0, 0, 0}));
}

}  // namespace
