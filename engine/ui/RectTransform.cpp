#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace Engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

void RectTransform::SetAnchorMin(Vec2 anchor) {
    Fields before = CurrentFields();
    anchorMin_ = anchor;
    Changed(before);
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
    Fields before = CurrentFields();
    anchorMax_ = anchor;
    Changed(before);
}

void RectTransform::SetPivot(Vec2 pivot) {
    Fields before = CurrentFields();
    pivot_ = pivot;
    Changed(before);
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    bool changed = position != anchoredPosition_;
    anchoredPosition_ = position;
    ApplyOwnPosition();
    if (changed) MarkLayoutDirty();  // a layout group above may place it again
}

void RectTransform::SetSizeDelta(Vec2 size) {
    Fields before = CurrentFields();
    sizeDelta_ = size;
    Changed(before);
}

Vec2 RectTransform::OffsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }

Vec2 RectTransform::OffsetMax() const { return anchoredPosition_ + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::SetOffsetMin(Vec2 offset) {
    Fields before = CurrentFields();
    Vec2 change = offset - OffsetMin();
    sizeDelta_ = sizeDelta_ - change;
    anchoredPosition_ = anchoredPosition_ + Mul(change, Vec2{1, 1} - pivot_);
    Changed(before);
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    Fields before = CurrentFields();
    Vec2 change = offset - OffsetMax();
    sizeDelta_ = sizeDelta_ + change;
    anchoredPosition_ = anchoredPosition_ + Mul(change, pivot_);
    Changed(before);
}

const RectTransform::HierarchyLinks& RectTransform::Links() const {
    uint64_t components = World::Exists() ? World::Current().ComponentsVersion() : 0;
    if (links_.components != components || links_.hierarchy != Transform::HierarchyVersion() || components == 0)
        LookUpLinks();
    return links_;
}

void RectTransform::LookUpLinks() const {
    links_.components = World::Exists() ? World::Current().ComponentsVersion() : 0;
    links_.hierarchy = Transform::HierarchyVersion();
    GameObject* parent = Owner().Parent();
    links_.parent = parent ? parent->GetComponent<RectTransform>() : nullptr;
    // The top canvas: the nearest rectangle above knows it for everything above it.
    Canvas* above = nullptr;
    for (GameObject* o = parent; o; o = o->Parent()) {
        if (auto* rect = o == parent ? links_.parent : o->GetComponent<RectTransform>()) {
            if (Canvas* root = rect->LayoutRoot()) above = root;
            break;
        }
        if (auto* canvas = o->GetComponent<Canvas>()) above = canvas;
    }
    Canvas* own = Owner().GetComponent<Canvas>();
    links_.layoutRoot = above ? above : own;
    links_.isRootCanvas = own && !above;
}

void RectTransform::MarkLayoutDirty() const {
    if (Canvas* root = LayoutRoot()) root->MarkLayoutDirty();
}

Rect RectTransform::ParentArea() const {
    RectTransform* parent = ParentRect();
    return parent ? parent->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    Vec2 size;
    if (Links().isRootCanvas) {
        size = links_.layoutRoot->RootSize();
    } else {
        Vec2 span = Mul(ParentArea().Size(), anchorMax_ - anchorMin_);
        size = span + sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Fields before = CurrentFields();
    Vec2 span = Mul(ParentArea().Size(), anchorMax_ - anchorMin_);
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - span.x;
    else
        sizeDelta_.y = size - span.y;
    Changed(before);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Axis axis, float inset, float size) {
    Fields before = CurrentFields();
    if (axis == Axis::Horizontal) {
        anchorMin_.x = anchorMax_.x = 0;
        sizeDelta_.x = size;
        anchoredPosition_.x = inset + pivot_.x * size;
    } else {
        anchorMin_.y = anchorMax_.y = 1;
        sizeDelta_.y = size;
        anchoredPosition_.y = -(inset + (1 - pivot_.y) * size);
    }
    Changed(before);
}

void RectTransform::Stretch() {
    Fields before = CurrentFields();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {};
    anchoredPosition_ = {};
    Changed(before);
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    Rect r = GetRect();
    Affine toWorld = GetTransform().LocalToWorld();
    auto world = [&](float x, float y) { return toWorld.Apply({x, y, 0}).XY(); };
    return {world(r.x, r.y), world(r.x, r.y + r.height), world(r.x + r.width, r.y + r.height),
            world(r.x + r.width, r.y)};
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
    Affine toWorld = GetTransform().LocalToWorld();
    // A rectangle scaled to nothing (a dialog scaled away) covers no point.
    if (std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c) < 1e-12f) return false;
    return GetRect().Contains(toWorld.Inverse().Apply({point.x, point.y, 0}).XY());
}

void RectTransform::ApplyOwnPosition() {
    if (Links().isRootCanvas) return;
    Rect parent = ParentArea();
    Vec2 anchorLow = parent.Min() + Mul(parent.Size(), anchorMin_);
    Vec2 anchorHigh = parent.Min() + Mul(parent.Size(), anchorMax_);
    Vec2 position = anchorLow + Mul(anchorHigh - anchorLow, pivot_) + anchoredPosition_;
    Vec3 local = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({position.x, position.y, local.z});
}

RectTransform::Fields RectTransform::CurrentFields() const {
    return {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
}

void RectTransform::Changed(const Fields& before) {
    ApplyPositions();
    // Setting what is already set changes nothing that the layout reads, so that a layout pass
    // that only confirms the last one leaves its canvas clean.
    if (!(before == CurrentFields())) MarkLayoutDirty();
}

void RectTransform::ApplyPositions() {
    ApplyOwnPosition();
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
