#pragma once
// Stacks the active children of its object in a row (horizontal) or a column (vertical, top to
// bottom) inside padding, with spacing between them, and reports the stack's size as its preferred
// size (so a content size fitter can size a box around its children). Children keep their own size
// unless the group controls it, in which case they get their preferred size on that axis, shrunk
// to fit when the group is smaller (in proportion along the stack), so a text in a box of capped
// width wraps.
#include "engine/ui/Layout.h"

namespace Engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;

    bool operator==(const Padding&) const = default;
};

class LayoutGroup : public ComponentOf<LayoutGroup>, public ILayoutElement, public ILayoutController {
public:
    Axis Direction() const { return direction_; }
    void SetDirection(Axis axis) { SetLayoutInput(Owner(), direction_, axis); }
    const Padding& GetPadding() const { return padding_; }
    void SetPadding(Padding padding) { SetLayoutInput(Owner(), padding_, padding); }
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { SetLayoutInput(Owner(), spacing_, spacing); }
    // Where leftover space goes: (0, 0) keeps the children at the top left, (0.5, 0.5) centres them,
    // (1, 1) pushes them to the bottom right.
    Vec2 ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(Vec2 alignment) { SetLayoutInput(Owner(), childAlignment_, alignment); }
    bool ControlsChildSize(Axis axis) const { return axis == Axis::Horizontal ? controlWidth_ : controlHeight_; }
    void SetControlsChildSize(Axis axis, bool controls);

    float PreferredWidth() const override { return Preferred(Axis::Horizontal); }
    float PreferredHeight() const override { return Preferred(Axis::Vertical); }
    void SetLayoutHorizontal() override { Arrange(Axis::Horizontal); }
    void SetLayoutVertical() override { Arrange(Axis::Vertical); }

protected:
    void OnEnable() override { MarkLayoutDirty(Owner()); }
    void OnDisable() override { MarkLayoutDirty(Owner()); }

private:
    std::vector<RectTransform*> Children() const;
    float ChildSize(const RectTransform& child, Axis axis) const;
    float InnerSize(Axis axis) const;
    float Preferred(Axis axis) const;
    void Arrange(Axis axis);

    Axis direction_ = Axis::Vertical;
    Padding padding_;
    float spacing_ = 0;
    Vec2 childAlignment_{0, 0};
    bool controlWidth_ = false;
    bool controlHeight_ = false;
};

}  // namespace Engine
