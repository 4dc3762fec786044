/*
 * Sizes a box to its content and stacks child rectangles along one axis. Measuring (Preferred) and
 * placing (Arrange) both take their children from Children() and their sizes from ChildSize(), so
 * a box fitted to the reported size holds the stack exactly. Positions are written as insets from
 * the parent's left or top edge, which makes the padding on that side the starting offset.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"

#include <algorithm>

namespace Engine {

void ContentSizeFitter::Fit(Axis axis, FitMode mode) {
    // In the other modes the rectangle keeps the size it has.
    if (mode != FitMode::PreferredSize) return;
    RectTransform& rect = RequireRectTransform(Owner());
    rect.SetSizeWithCurrentAnchors(axis, LayoutUtility::GetPreferredSize(rect, axis));
}

void LayoutGroup::SetControlsChildSize(Axis axis, bool controls) {
    SetLayoutInput(Owner(), axis == Axis::Horizontal ? _controlWidth : _controlHeight, controls);
}

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> children;
    for (const auto& child : Owner().Children())
        if (child->ActiveSelf())
            if (auto* rect = child->GetComponent<RectTransform>()) children.push_back(rect);
    return children;
}

float LayoutGroup::ChildSize(const RectTransform& child, Axis axis) const {
    if (ControlsChildSize(axis)) return LayoutUtility::GetPreferredSize(child, axis);
    return axis == Axis::Horizontal ? child.Size().x : child.Size().y;
}

float LayoutGroup::Preferred(Axis axis) const {
    auto children = Children();
    float content = 0;
    for (RectTransform* child : children) {
        float size = ChildSize(*child, axis);
        // Sizes add up along the stack; across it the largest child decides.
        content = axis == _direction ? content + size : std::max(content, size);
    }
    // The empty check matters because size() is unsigned: size() - 1 on an empty list would wrap
    // to a huge number.
    if (axis == _direction && !children.empty()) content += _spacing * static_cast<float>(children.size() - 1);
    // Children of 20, 30 and 50 stacked with spacing 5 and padding 10 on both ends report 100 + 10
    // + 20 = 130.
    return content + (axis == Axis::Horizontal ? _padding.left + _padding.right : _padding.top + _padding.bottom);
}

float LayoutGroup::InnerSize(Axis axis) const {
    const RectTransform& own = RequireRectTransform(Owner());
    return axis == Axis::Horizontal ? own.Size().x - _padding.left - _padding.right
                                    : own.Size().y - _padding.top - _padding.bottom;
}

void LayoutGroup::Arrange(Axis axis) {
    bool horizontal = axis == Axis::Horizontal;
    float lead = horizontal ? _padding.left : _padding.top;
    float alignment = horizontal ? _childAlignment.x : _childAlignment.y;
    // Padding larger than the rectangle would make the inner size negative, so it is held at 0.
    float inner = std::max(InnerSize(axis), 0.0f);
    auto children = Children();
    if (axis != _direction) {
        // Across the stack each child is aligned on its own.
        for (RectTransform* child : children) {
            float size = ChildSize(*child, axis);
            if (ControlsChildSize(axis)) size = std::min(size, inner);
            // With lead 10, inner size 200, child size 80 and alignment 0.5 the inset is 10 + 120
            // * 0.5 = 70. A child that keeps its own size may exceed the inner size; the leftover
            // is then negative and it sticks out according to the alignment.
            child->SetInsetAndSizeFromParentEdge(axis, lead + (inner - size) * alignment, size);
        }
        return;
    }
    float spacing = children.empty() ? 0 : _spacing * static_cast<float>(children.size() - 1);
    float content = 0;
    for (RectTransform* child : children) content += ChildSize(*child, axis);
    // The spacing is not shrunk, only the children. Sizes 60 and 120 with 10 of spacing in an
    // inner size of 100 give 90 / 180 = 0.5, so they become 30 and 60. The content > 0 test keeps
    // the division from having a zero divisor.
    float shrink = ControlsChildSize(axis) && content > 0 && content + spacing > inner
                       ? std::max(inner - spacing, 0.0f) / content
                       : 1;
    // A stack that does not fit has its leftover held at 0, so it starts at the leading padding
    // whatever the alignment.
    float position = lead + std::max(inner - content * shrink - spacing, 0.0f) * alignment;
    for (RectTransform* child : children) {
        float size = ChildSize(*child, axis) * shrink;
        child->SetInsetAndSizeFromParentEdge(axis, position, size);
        position += size + _spacing;
    }
}

}  // namespace Engine
