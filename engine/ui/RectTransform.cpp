/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local position.
 * Sizes are not stored: GetRect() works them out from the parent's rectangle on each call, up to
 * the root canvas or a rectangle without a parent rectangle. Most setters take a copy of the
 * fields, write, and end in Changed(), which repositions the subtree and marks the canvas dirty if
 * a value differs. Parent and canvas lookups go through a cache that is checked against the
 * world's version counters.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

void RectTransform::SetAnchorMin(Vec2 anchor) {
    // The copy must be taken before the write, as Changed() compares it with the fields
    // afterwards.
    Fields before = CurrentFields();
    _anchorMin = anchor;
    Changed(before);
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
    Fields before = CurrentFields();
    _anchorMax = anchor;
    Changed(before);
}

void RectTransform::SetPivot(Vec2 pivot) {
    Fields before = CurrentFields();
    _pivot = pivot;
    Changed(before);
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    bool changed = position != _anchoredPosition;
    _anchoredPosition = position;
    // Moving the pivot alters neither size nor pivot fraction, and the children's local positions
    // depend on nothing else of this rectangle, so the subtree needs no update.
    ApplyOwnPosition();
    if (changed) MarkLayoutDirty();  // a layout group above may place it again
}

void RectTransform::SetSizeDelta(Vec2 size) {
    Fields before = CurrentFields();
    _sizeDelta = size;
    Changed(before);
}

// On one axis, position 10, size delta 100 and pivot 0.5 give 10 - 50 = -40.
Vec2 RectTransform::OffsetMin() const { return _anchoredPosition - Mul(_sizeDelta, _pivot); }

Vec2 RectTransform::OffsetMax() const { return _anchoredPosition + Mul(_sizeDelta, Vec2{1, 1} - _pivot); }

void RectTransform::SetOffsetMin(Vec2 offset) {
    Fields before = CurrentFields();
    // Moves the lower left corner and keeps the upper right one. With position 0, delta 100 and
    // pivot 0.5 the offsets are -50 and 50; setting the lower one to -30 is a change of 20, so
    // delta becomes 80 and position 10, which gives -30 and still 50.
    Vec2 change = offset - OffsetMin();
    _sizeDelta = _sizeDelta - change;
    _anchoredPosition = _anchoredPosition + Mul(change, Vec2{1, 1} - _pivot);
    Changed(before);
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    Fields before = CurrentFields();
    // The mirror case: the size grows by the change and the pivot follows by its own fraction, so
    // the lower left corner stays put.
    Vec2 change = offset - OffsetMax();
    _sizeDelta = _sizeDelta + change;
    _anchoredPosition = _anchoredPosition + Mul(change, _pivot);
    Changed(before);
}

const RectTransform::HierarchyLinks& RectTransform::Links() const {
    // A detached tree keeps no versions, so its links are looked up every time.
    const World* world = GetWorld();
    // One mismatch in world or version is enough to refresh. The cache is mutable, so even const
    // getters such as GetRect() may rewrite it.
    if (!world || _links.world != world || _links.components != world->ComponentsVersion() ||
        _links.hierarchy != world->HierarchyVersion())
        LookUpLinks();
    return _links;
}

void RectTransform::LookUpLinks() const {
    const World* world = GetWorld();
    _links.world = world;
    _links.components = world ? world->ComponentsVersion() : 0;
    _links.hierarchy = world ? world->HierarchyVersion() : 0;
    GameObject* parent = Owner().Parent();
    // Only the direct parent counts here. An object without a rectangle in between leaves this
    // null, although the canvas search below goes on past it.
    _links.parent = parent ? parent->GetComponent<RectTransform>() : nullptr;
    // The top canvas: the nearest rectangle above knows it for everything above it.
    Canvas* above = nullptr;
    for (GameObject* o = parent; o; o = o->Parent()) {
        if (auto* rect = o == parent ? _links.parent : o->GetComponent<RectTransform>()) {
            if (Canvas* root = rect->LayoutRoot()) above = root;
            break;
        }
        if (auto* canvas = o->GetComponent<Canvas>()) above = canvas;
    }
    Canvas* own = Owner().GetComponent<Canvas>();
    // A canvas with another canvas above it is not a root: its rectangle is laid out by the outer
    // one like any other.
    _links.layoutRoot = above ? above : own;
    _links.isRootCanvas = own && !above;
}

void RectTransform::MarkLayoutDirty() const {
    if (Canvas* root = LayoutRoot()) root->MarkLayoutDirty();
}

Rect RectTransform::ParentArea() const {
    RectTransform* parent = ParentRect();
    // Without a parent rectangle the area is empty, so the anchors span nothing and the size is
    // just the size delta.
    return parent ? parent->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    Vec2 size;
    if (Links().isRootCanvas) {
        // A root canvas gets its size from the canvas; its anchors and size delta are ignored.
        size = _links.layoutRoot->RootSize();
    } else {
        Vec2 span = Mul(ParentArea().Size(), _anchorMax - _anchorMin);
        // In a parent 400 wide, anchors 0.25 to 0.75 span 200, and a size delta of -20 makes the
        // width 180. With pivot 0.5 the rectangle then starts at x = -90.
        size = span + _sizeDelta;
    }
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Fields before = CurrentFields();
    // The size delta is what the anchors do not already cover: for a size of 100 with anchors
    // spanning 300 it becomes -200.
    Vec2 span = Mul(ParentArea().Size(), _anchorMax - _anchorMin);
    if (axis == Axis::Horizontal)
        _sizeDelta.x = size - span.x;
    else
        _sizeDelta.y = size - span.y;
    Changed(before);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Axis axis, float inset, float size) {
    Fields before = CurrentFields();
    if (axis == Axis::Horizontal) {
        _anchorMin.x = _anchorMax.x = 0;
        _sizeDelta.x = size;
        _anchoredPosition.x = inset + _pivot.x * size;
    } else {
        // Anchor 1 is the top edge because y points up, so the inset counts downwards. Inset 10,
        // size 40 and pivot 0.5 put the pivot at -(10 + 20) = -30.
        _anchorMin.y = _anchorMax.y = 1;
        _sizeDelta.y = size;
        _anchoredPosition.y = -(inset + (1 - _pivot.y) * size);
    }
    Changed(before);
}

void RectTransform::Stretch() {
    Fields before = CurrentFields();
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {};
    _anchoredPosition = {};
    Changed(before);
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    Rect r = GetRect();
    Affine toWorld = GetTransform().LocalToWorld();
    auto world = [&](float x, float y) { return toWorld.Apply({x, y, 0}).XY(); };
    return {world(r.x, r.y), world(r.x, r.y + r.height), world(r.x + r.width, r.y + r.height),
            world(r.x + r.width, r.y)};
}

Rect RectTransform::WorldBounds() const {
    auto corners = WorldCorners();
    // Starts from a real corner rather than from zero, which would pull the origin into the
    // bounds.
    Vec2 low = corners[0], high = corners[0];
    for (Vec2 c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
    Affine toWorld = GetTransform().LocalToWorld();
    // A rectangle scaled to nothing (a dialog scaled away) covers no point.
    if (std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c) < 1e-12f) return false;
    // Testing in local space lets a rotated or scaled rectangle use the plain upright check.
    return GetRect().Contains(toWorld.Inverse().Apply({point.x, point.y, 0}).XY());
}

void RectTransform::ApplyOwnPosition() {
    // The Transform of a root canvas is left as it is; anchors have no say in it.
    if (Links().isRootCanvas) return;
    Rect parent = ParentArea();
    Vec2 anchorLow = parent.Min() + Mul(parent.Size(), _anchorMin);
    Vec2 anchorHigh = parent.Min() + Mul(parent.Size(), _anchorMax);
    // The pivot fraction picks the reference point between the anchors. A parent spanning -100 to
    // 100 with anchors 0 and 1 and pivot 0.5 has it at 0, so an anchored position of 15 ends at
    // 15.
    Vec2 position = anchorLow + Mul(anchorHigh - anchorLow, _pivot) + _anchoredPosition;
    Vec3 local = GetTransform().LocalPosition();
    // Local z does not belong to the layout and is carried over.
    GetTransform().SetLocalPosition({position.x, position.y, local.z});
}

RectTransform::Fields RectTransform::CurrentFields() const {
    return {_anchorMin, _anchorMax, _pivot, _anchoredPosition, _sizeDelta};
}

void RectTransform::Changed(const Fields& before) {
    ApplyPositions();
    // Setting what is already set changes nothing that the layout reads, so that a layout pass
    // that only confirms the last one leaves its canvas clean.
    if (!(before == CurrentFields())) MarkLayoutDirty();
}

void RectTransform::ApplyPositions() {
    ApplyOwnPosition();
    // The walk stops at a child without a rectangle, so rectangles further below it are not
    // reached from here.
    for (const auto& child : Owner().Children())
        if (auto* rect = child->GetComponent<RectTransform>()) rect->ApplyPositions();
}

void MarkLayoutDirty(const GameObject& object) {
    if (const auto* rect = object.GetComponent<RectTransform>()) rect->MarkLayoutDirty();
}

RectTransform& RequireRectTransform(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
    return object.AddComponent<RectTransform>();
}

}  // namespace Engine
