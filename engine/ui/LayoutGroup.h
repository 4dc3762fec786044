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
    Axis Direction() const { return _direction; }
    void SetDirection(Axis axis) { SetLayoutInput(Owner(), _direction, axis); }
    const Padding& GetPadding() const { return _padding; }
    void SetPadding(Padding padding) { SetLayoutInput(Owner(), _padding, padding); }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { SetLayoutInput(Owner(), _spacing, spacing); }
    // Where leftover space goes: (0, 0) keeps the children at the top left, (0.5, 0.5) centres them,
    // (1, 1) pushes them to the bottom right.
    Vec2 ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(Vec2 alignment) { SetLayoutInput(Owner(), _childAlignment, alignment); }
    bool ControlsChildSize(Axis axis) const { return axis == Axis::Horizontal ? _controlWidth : _controlHeight; }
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

    Axis _direction = Axis::Vertical;
    Padding _padding;
    float _spacing = 0;
    Vec2 _childAlignment{0, 0};
    bool _controlWidth = false;
    bool _controlHeight = false;
};

}  // namespace Engine
