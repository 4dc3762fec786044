#pragma once
// The layout rectangle of a UI object. Its size and the position of its pivot follow from the
// parent's rectangle: the anchors pick a point or an area of the parent (0..1 of its width and
// height), the size delta adds to the anchored area, and the anchored position moves the pivot from
// the anchors' reference point. The result is written into the object's Transform (local x and y),
// so local scale, rotation and parenting work as for any object. UI units are canvas units; a root
// canvas maps them to screen pixels (y up).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>
#include <utility>
#include <cstdint>

namespace Engine {

class Canvas;

enum class Axis { Horizontal, Vertical };

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // (x, y) is the lower left corner

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

class RectTransform : public ComponentOf<RectTransform> {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 anchor);
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 anchor);
    // 0..1 of the own rectangle; (0, 0) is the lower left corner.
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot);
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 position);
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 size);
    // The corners' distances from their anchors (lower left and upper right).
    Vec2 OffsetMin() const;
    void SetOffsetMin(Vec2 offset);
    Vec2 OffsetMax() const;
    void SetOffsetMax(Vec2 offset);

    // The rectangle in its own local space, the pivot at the origin.
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Size(); }
    // Sets the size along one axis, whatever the anchors span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to the parent's left (horizontal) or top (vertical) edge, `inset` from it,
    // with the given size on that axis.
    void SetInsetAndSizeFromParentEdge(Axis axis, float inset, float size);
    // Anchors (0, 0)..(1, 1) with zero offsets: fills the parent.
    void Stretch();

    // Corners in world (for UI: screen pixel) space: lower left, upper left, upper right, lower right.
    std::array<Vec2, 4> WorldCorners() const;
    // The smallest upright rectangle around them.
    Rect WorldBounds() const;
    // Whether a world point (a screen pixel, y up) lies on the rectangle.
    bool ContainsWorldPoint(Vec2 point) const;

    // The rectangle of the parent object, or null at the top of the UI tree.
    RectTransform* ParentRect() const { return Links().parent; }
    // The root canvas whose layout covers this rectangle (the top canvas on or above it), or null.
    Canvas* LayoutRoot() const { return Links().layoutRoot; }
    // Writes the pivot positions of this rectangle and all below it into their Transforms.
    void ApplyPositions();
    // Has the layout of its canvas rebuilt before the next frame is drawn. The setters here and
    // everything that changes what the layout reads (texts, fitters, groups) call it.
    void MarkLayoutDirty() const;

protected:
    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }

private:
    // Where the rectangle hangs. Kept until a component comes or goes or an object changes
    // parent; a copy looks them up afresh.
    struct HierarchyLinks {
        HierarchyLinks() = default;
        HierarchyLinks(const HierarchyLinks&) {}
        HierarchyLinks& operator=(const HierarchyLinks&) { return *this; }

        const World* world = nullptr;  // the world whose versions they were looked up at; null: never
        uint64_t components = 0, hierarchy = 0;
        RectTransform* parent = nullptr;
        Canvas* layoutRoot = nullptr;
        bool isRootCanvas = false;  // a root canvas is on this object
    };

    const HierarchyLinks& Links() const;
    void LookUpLinks() const;
    Rect ParentArea() const;
    void ApplyOwnPosition();
    struct Fields {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        bool operator==(const Fields&) const = default;
    };
    Fields CurrentFields() const;
    // After a setter: the new positions now, the layout before the next frame.
    void Changed(const Fields& before);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{};
    Vec2 _sizeDelta{100, 100};
    mutable HierarchyLinks _links;
};

// The RectTransform of an object, added when it has none.
RectTransform& RequireRectTransform(class GameObject& object);
// For what the layout reads besides the rectangle (texts, fitters, groups): marks the layout of the
// object's rectangle, if it has one.
void MarkLayoutDirty(const GameObject& object);
// Sets a field that the layout of the object's canvas reads, and marks that layout when it changes.
template <class T>
void SetLayoutInput(const GameObject& object, T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    MarkLayoutDirty(object);
}

}  // namespace Engine
