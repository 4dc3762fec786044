#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float CanvasScaler::ScaleFactor(Vec2 screen) const {
    if (screen == _computedFor) return _computed;
    _computedFor = screen;
    if (_mode == ScaleMode::ConstantPixelSize) return _computed = _constantScaleFactor;
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0) return _computed = 1;
    float logWidth = std::log2(screen.x / _referenceResolution.x);
    float logHeight = std::log2(screen.y / _referenceResolution.y);
    return _computed = std::exp2(Lerp(logWidth, logHeight, std::clamp(_match, 0.0f, 1.0f)));
}

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

bool Canvas::IsRootCanvas() const {
    if (const auto* rect = Owner().GetComponent<RectTransform>()) return rect->LayoutRoot() == this;
    GameObject* parent = Owner().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>(true);
}

Canvas& Canvas::RootCanvas() {
    if (const auto* rect = Owner().GetComponent<RectTransform>(); rect && rect->LayoutRoot())
        return *rect->LayoutRoot();
    Canvas* root = this;
    for (GameObject* o = Owner().Parent(); o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>()) root = canvas;
    return *root;
}

const CanvasScaler* Canvas::Scaler() const {
    const World* world = GetWorld();
    if (!world || _scaler.world != world || _scaler.components != world->ComponentsVersion()) {
        _scaler.world = world;
        _scaler.components = world ? world->ComponentsVersion() : 0;
        _scaler.scaler = Owner().GetComponent<CanvasScaler>();
    }
    return _scaler.scaler;
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = Scaler();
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

namespace {

// What every layout reads; when one of them changes, every canvas is laid out again.
struct SharedLayoutInputs {
    int screenWidth = 0, screenHeight = 0;
    const Font* font = nullptr;
    uint64_t hierarchy = 0;
    bool operator==(const SharedLayoutInputs&) const = default;
};

// A pass can change what an earlier step of it read (a fitter grows a box whose group shrank the
// children to fit the old size), so a canvas is laid out until a pass changes nothing, this many
// passes at most in one frame; the rest waits for the next.
constexpr int kMaxLayoutPasses = 4;

}  // namespace

void Canvas::ForceUpdateCanvases(World& world) {
    SharedLayoutInputs now{Screen::Width(), Screen::Height(), &Font::Default(), world.HierarchyVersion()};
    SharedLayoutInputs& laidOutWith = world.PerWorld<SharedLayoutInputs>();
    bool all = !(now == laidOutWith);
    laidOutWith = now;
    for (Canvas* canvas : world.FindAll<Canvas>()) {
        if (!canvas->IsRootCanvas()) continue;
        canvas->UpdateRootTransform();
        if (all) canvas->_layoutDirty = true;
        for (int pass = 0; pass < kMaxLayoutPasses && canvas->_layoutDirty; ++pass) {
            canvas->_layoutDirty = false;
            LayoutRebuilder::Rebuild(RequireRectTransform(canvas->Owner()));
        }
    }
}

}  // namespace Engine
