/*
 * Lists the visible graphics in drawing order, each with the alpha, clip, touch blocking and
 * canvas that its ancestors give it. CollectUiElements picks the surfaces, sorts them and has a
 * Collector walk each one, parents before children. The walk passes its state by value, so what
 * one branch adds never reaches its siblings.
 */
#include "engine/ui/UiTraversal.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Engine {
namespace {

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that don't meet give size 0, not a negative one: spans 0 to 10 and 20 to 30 would
    // otherwise have width -10.
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

// Applies what one object says about everything below it.
void Enter(const GameObject& object, UiElement& state) {
    if (auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        // Nested groups multiply, so 0.5 inside 0.5 gives 0.25; touch blocking, once turned off,
        // stays off further down.
        state.alpha *= group->Alpha();
        state.blocksTouches = state.blocksTouches && group->BlocksTouches();
    }
    if (auto* mask = object.GetComponent<RectMask>(); mask && mask->Enabled())
        if (auto* rect = object.GetComponent<RectTransform>()) {
            Rect area = rect->WorldBounds();
            state.clip = state.clip ? Intersect(*state.clip, area) : area;
        }
    if (auto* canvas = object.GetComponent<Canvas>()) state.canvas = canvas;
}

class Collector {
public:
    explicit Collector(std::vector<UiElement>& out) : _out(out) {}

    void Surface(Canvas& surface) {
        UiElement state;
        // A nested surface uses the scale of its root canvas.
        state.pixelsPerUnit = surface.RootCanvas().ScaleFactor();
        // What the objects above the surface say applies to it too (a group above a dialog).
        std::vector<const GameObject*> above;
        for (const GameObject* o = surface.Owner().Parent(); o; o = o->Parent()) above.push_back(o);
        for (auto it = above.rbegin(); it != above.rend(); ++it) Enter(**it, state);
        Visit(surface.Owner(), surface, state);
    }

private:
    void Visit(GameObject& object, const Canvas& surface, UiElement state) {
        if (!object.ActiveInHierarchy()) return;
        // The surface is exempt from this test, or one that overrides sorting would end its own
        // walk at once.
        if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas != &surface)
            if (!canvas->Enabled() || canvas->OverrideSorting()) return;  // hidden, or a surface of its own
        // Comes before the object's graphics are added, so its group and mask affect those too,
        // not just its children.
        Enter(object, state);
        for (const auto& component : object.Components())
            if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->IsActiveAndEnabled()) {
                UiElement element = state;
                element.graphic = graphic;
                _out.push_back(element);
            }
        for (const auto& child : object.Children()) Visit(*child, surface, state);
    }

    std::vector<UiElement>& _out;
};

// Enabled, and no canvas above it disabled.
bool Shown(const Canvas& canvas) {
    for (const GameObject* o = canvas.Owner().Parent(); o; o = o->Parent())
        if (auto* above = o->GetComponent<Canvas>(); above && !above->Enabled()) return false;
    return true;
}

}  // namespace

void CollectUiElements(std::vector<UiElement>& out) {
    // Cleared before the early return, so without a world the caller gets an empty list and not
    // the previous elements.
    out.clear();
    if (!World::Exists()) return;
    std::vector<Canvas*> surfaces;
    for (Canvas* canvas : World::Current().FindAll<Canvas>())
        if (canvas->IsSurface() && Shown(*canvas)) surfaces.push_back(canvas);
    // The stable sort leaves surfaces of equal sorting order in the order FindAll returned them.
    std::stable_sort(surfaces.begin(), surfaces.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    Collector collector(out);
    for (Canvas* surface : surfaces) collector.Surface(*surface);
}

}  // namespace Engine
