#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float CanvasScaler::ScaleFactor(Vec2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constantScaleFactor_;
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1;
    float logWidth = std::log2(screen.x / referenceResolution_.x);
    float logHeight = std::log2(screen.y / referenceResolution_.y);
    return std::exp2(Lerp(logWidth, logHeight, std::clamp(match_, 0.0f, 1.0f)));
}

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

bool Canvas::IsRootCanvas() const {
    GameObject* parent = Owner().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>(true);
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (GameObject* o = Owner().Parent(); o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>()) root = canvas;
    return *root;
}

float Canvas::ScaleFactor() const {
    const auto* scaler = Owner().GetComponent<CanvasScaler>();
    float factor =
        scaler ? scaler->ScaleFactor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}) : 1;
    return factor > 0 ? factor : 1;
}

Vec2 Canvas::RootSize() const {
    float factor = ScaleFactor();
    return {Screen::Width() / factor, Screen::Height() / factor};
}

void Canvas::UpdateRootTransform() {
    if (!IsRootCanvas()) return;
    // A root canvas covers the screen wherever its object hangs (a view spawned under an empty
    // root), so it is placed in world space.
    Transform& transform = GetTransform();
    float factor = ScaleFactor();
    Vec3 parentScale = transform.Parent() ? transform.Parent()->LossyScale() : Vec3{1, 1, 1};
    auto inverse = [](float s) { return s != 0 ? 1 / s : 1; };
    transform.SetPosition({Screen::Width() * 0.5f, Screen::Height() * 0.5f, transform.Position().z});
    transform.SetLocalScale({factor * inverse(parentScale.x), factor * inverse(parentScale.y), 1});
}

void Canvas::Awake() {
    RequireRectTransform(Owner());
    UpdateRootTransform();
}

void Canvas::ForceUpdateCanvases() {
    if (!World::Exists()) return;
    for (Canvas* canvas : World::Current().FindAll<Canvas>()) {
        if (!canvas->IsRootCanvas()) continue;
        canvas->UpdateRootTransform();
        LayoutRebuilder::Rebuild(RequireRectTransform(canvas->Owner()));
    }
}

}  // namespace Engine
