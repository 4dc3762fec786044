#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <functional>

namespace Engine {
namespace {

template <class T>
void ForEachActive(GameObject& object, const std::function<void(T&)>& call) {
    for (const auto& component : object.Components())
        if (auto* t = dynamic_cast<T*>(component.get()); t && component->IsActiveAndEnabled()) call(*t);
}

// Children before their parent: sizes reported bottom up.
void PostOrder(GameObject& object, const std::function<void(GameObject&)>& visit) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& child : object.Children()) PostOrder(*child, visit);
    visit(object);
}

// A parent before its children: sizes set top down.
void PreOrder(GameObject& object, const std::function<void(GameObject&)>& visit) {
    if (!object.ActiveInHierarchy()) return;
    visit(object);
    for (const auto& child : object.Children()) PreOrder(*child, visit);
}

}  // namespace

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    float preferred = 0;
    ForEachActive<ILayoutElement>(rect.Owner(), [&](ILayoutElement& element) {
        preferred =
            std::max(preferred, axis == Axis::Horizontal ? element.PreferredWidth() : element.PreferredHeight());
    });
    return preferred;
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
    GameObject& top = root.Owner();
    PostOrder(top, [](GameObject& o) {
        ForEachActive<ILayoutElement>(o, [](auto& e) { e.CalculateLayoutInputHorizontal(); });
    });
    PreOrder(top, [](GameObject& o) { ForEachActive<ILayoutController>(o, [](auto& c) { c.SetLayoutHorizontal(); }); });
    PostOrder(top, [](GameObject& o) {
        ForEachActive<ILayoutElement>(o, [](auto& e) { e.CalculateLayoutInputVertical(); });
    });
    PreOrder(top, [](GameObject& o) { ForEachActive<ILayoutController>(o, [](auto& c) { c.SetLayoutVertical(); }); });
    root.ApplyPositions();
}

}  // namespace Engine
