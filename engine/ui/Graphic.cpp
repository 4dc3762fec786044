/*
 * Resets and fills the mesh that graphics draw into, and ties a graphic to the rectangle of its
 * object from Awake on.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace Engine {

void UiMesh::Clear() {
    vertices.clear();
    indices.clear();
    texture = nullptr;
}

void UiMesh::AddQuad(Rect area, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color) {
    // Indices count from the vertices already there: a second quad starts at 4 and adds 4, 5, 6
    // and 4, 6, 7.
    auto base = static_cast<uint16_t>(vertices.size());
    Vec2 low = area.Min(), high = area.Max();
    vertices.push_back({{low.x, high.y}, uvTopLeft, color});
    vertices.push_back({{high.x, high.y}, {uvBottomRight.x, uvTopLeft.y}, color});
    vertices.push_back({{high.x, low.y}, uvBottomRight, color});
    vertices.push_back({{low.x, low.y}, {uvTopLeft.x, uvBottomRight.y}, color});
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
}

RectTransform& Graphic::GetRectTransform() const { return RequireRectTransform(Owner()); }

void Graphic::Awake() { RequireRectTransform(Owner()); }

}  // namespace Engine
