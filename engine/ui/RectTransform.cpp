#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace Engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

void RectTransform::SetAnchorMin(Vec2 anchor) {
    anchorMin_ = anchor;
    ApplyPositions();
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
    anchorMax_ = anchor;
    ApplyPositions();
}

void RectTransform::SetPivot(Vec2 pivot) {
    pivot_ = pivot;
    ApplyPositions();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    anchoredPosition_ = position;
    ApplyOwnPosition();
}

void RectTransform::SetSizeDelta(Vec2 size) {
    sizeDelta_ = size;
    ApplyPositions();
}

Vec2 RectTransform::OffsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }

Vec2 RectTransform::OffsetMax() const { return anchoredPosition_ + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::SetOffsetMin(Vec2 offset) {
    Vec2 change = offset - OffsetMin();
    sizeDelta_ = sizeDelta_ - change;
    anchoredPosition_ = anchoredPosition_ + Mul(change, Vec2{1, 1} - pivot_);
    ApplyPositions();
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    Vec2 change = offset - OffsetMax();
    sizeDelta_ = sizeDelta_ + change;
    anchoredPosition_ = anchoredPosition_ + Mul(change, pivot_);
    ApplyPositions();
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = Owner().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentArea() const {
    RectTransform* parent = ParentRect();
    return parent ? parent->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    Vec2 size;
    if (const Canvas* canvas = Owner().GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        size = canvas->RootSize();
    } else {
        Vec2 span = Mul(ParentArea().Size(), anchorMax_ - anchorMin_);
        size = span + sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vec2 span = Mul(ParentArea().Size(), anchorMax_ - anchorMin_);
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - span.x;
    else
        sizeDelta_.y = size - span.y;
    ApplyPositions();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Axis axis, float inset, float size) {
    if (axis == Axis::Horizontal) {
        anchorMin_.x = anchorMax_.x = 0;
        sizeDelta_.x = size;
        anchoredPosition_.x = inset + pivot_.x * size;
    } else {
        anchorMin_.y = anchorMax_.y = 1;
        sizeDelta_.y = size;
        anchoredPosition_.y = -(inset + (1 - pivot_.y) * size);
    }
    ApplyPositions();
}

void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {};
    anchoredPosition_ = {};
    ApplyPositions();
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
    if (const Canvas* canvas = Owner().GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return;
    Rect parent = ParentArea();
    Vec2 anchorLow = parent.Min() + Mul(parent.Size(), anchorMin_);
    Vec2 anchorHigh = parent.Min() + Mul(parent.Size(), anchorMax_);
    Vec2 position = anchorLow + Mul(anchorHigh - anchorLow, pivot_) + anchoredPosition_;
    Vec3 local = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({position.x, position.y, local.z});
}

void RectTransform::ApplyPositions() {
    ApplyOwnPosition();
    for (const auto& child : Owner().Children())
        if (auto* rect = child->GetComponent<RectTransform>()) rect->ApplyPositions();
}

RectTransform& RequireRectTransform(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
    return object.AddComponent<RectTransform>();
}

}  // namespace Engine
