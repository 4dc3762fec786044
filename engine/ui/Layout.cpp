/*
 * Finds preferred sizes and runs one full layout pass over a UI tree. The pass collects its
 * participants once into two flat lists and walks these four times, so measuring and sizing share
 * the same snapshot. The lists hold raw pointers, so the layout callbacks must not destroy
 * components while a pass runs.
 */
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {

// The active layout elements and controllers of a tree, parents before their children.
struct Participants {
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> controllers;
};

void Gather(GameObject& object, Participants& out) {
    // An inactive object drops its whole subtree from the pass.
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* element = dynamic_cast<ILayoutElement*>(component.get())) out.elements.push_back(element);
        if (auto* controller = dynamic_cast<ILayoutController*>(component.get())) out.controllers.push_back(controller);
    }
    for (const auto& child : object.Children()) Gather(*child, out);
}

}  // namespace

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    // Several elements on one object compete by maximum, not by sum: widths of 80 and 120 give
    // 120. Starting at 0 also turns a negative preference into 0.
    float preferred = 0;
    for (const auto& component : rect.Owner().Components())
        if (auto* element = dynamic_cast<ILayoutElement*>(component.get()); element && component->IsActiveAndEnabled())
            preferred =
                std::max(preferred, axis == Axis::Horizontal ? element->PreferredWidth() : element->PreferredHeight());
    return preferred;
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
    Participants tree;
    Gather(root.Owner(), tree);
    // Sizes are reported bottom up (the reversed list has every child before its parent) and set
    // top down.
    for (auto it = tree.elements.rbegin(); it != tree.elements.rend(); ++it) (*it)->CalculateLayoutInputHorizontal();
    for (ILayoutController* controller : tree.controllers) controller->SetLayoutHorizontal();
    for (auto it = tree.elements.rbegin(); it != tree.elements.rend(); ++it) (*it)->CalculateLayoutInputVertical();
    for (ILayoutController* controller : tree.controllers) controller->SetLayoutVertical();
    // Runs last, when the sizes on both axes are final, because pivot positions depend on the
    // parent's size.
    root.ApplyPositions();
}

}  // namespace Engine
