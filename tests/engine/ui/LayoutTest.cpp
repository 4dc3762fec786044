#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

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
    EXPECT_EQ(boxRect.Size(), (Vec2{210, 44}));
    EXPECT_EQ(text.CurrentLayout().Lines().size(), 1u);

    // Past the cap the box stops following the text horizontally and the text wraps inside it.
    fitter.SetHorizontalFit(FitMode::Unconstrained);
    boxRect.SetSizeWithCurrentAnchors(Axis::Horizontal, 110);
    Engine::LayoutRebuilder::Rebuild(boxRect);
    EXPECT_EQ(text.GetRectTransform().Size().x, 90);
    EXPECT_EQ(text.CurrentLayout().Lines().size(), 2u);
    EXPECT_EQ(boxRect.Size(), (Vec2{110, 68}));
}

TEST_F(LayoutTest, AGroupStacksItsChildrenWithPaddingSpacingAndAlignment) {
    auto& column = MakeRect(canvas, "column", {0, 0}, {200, 200});
    auto& group = column.AddComponent<LayoutGroup>();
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
    auto insetOf = [&](RectTransform* row) {
        Vec2 corner = row->WorldCorners()[1];
        return Vec2{corner.x - topLeft.x, topLeft.y - corner.y};
    };
    EXPECT_EQ(insetOf(rows[0]), (Vec2{7, 5}));
    EXPECT_EQ(insetOf(rows[1]), (Vec2{7, 29}));
    EXPECT_EQ(insetOf(rows[2]), (Vec2{7, 63}));

    group.SetChildAlignment({0.5f, 1});  // centred across, pushed to the bottom
    Engine::LayoutRebuilder::Rebuild(columnRect);
    EXPECT_EQ(insetOf(rows[2]), (Vec2{7 + (200 - 7 - 60) / 2.0f, 63 + (200 - 73)}));
}

}  // namespace
