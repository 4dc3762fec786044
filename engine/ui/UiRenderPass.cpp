/*
 * Turns the current UI into triangles in a draw list. Build updates the canvases first, because
 * the collected clips and the transforms read by Draw depend on the layout, then draws the
 * elements in list order.
 */
#include "engine/ui/UiRenderPass.h"

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace Engine {

void UiRenderPass::Build(World& world, DrawList& out) {
    Canvas::ForceUpdateCanvases(world);
    CollectUiElements(_elements);
    for (const UiElement& element : _elements) Draw(element, out);
}

void UiRenderPass::Draw(const UiElement& element, DrawList& out) {
    // The product only decides whether to skip the graphic; the vertex colours below are
    // multiplied by the groups' alpha alone.
    float alpha = element.alpha * element.graphic->Alpha();
    if (alpha <= 0 || (element.clip && (element.clip->width <= 0 || element.clip->height <= 0))) return;
    _mesh.Clear();
    element.graphic->Populate(_mesh, element.pixelsPerUnit);
    if (_mesh.indices.empty()) return;

    // Canvas space is screen pixels with y up; the draw list's y runs down.
    float screenHeight = static_cast<float>(Screen::Height());
    Affine toWorld = element.graphic->GetTransform().LocalToWorld();
    _placed.clear();
    for (const MeshVertex& v : _mesh.vertices) {
        Vec3 world = toWorld.Apply({v.position.x, v.position.y, 0});
        _placed.push_back(
            DrawVertex::From({world.x, screenHeight - world.y}, v.color.WithAlpha(v.color.a * element.alpha), v.uv));
    }
    DrawState state{_mesh.texture, MaskInteraction::None, std::nullopt};
    if (element.clip) {
        const Rect& c = *element.clip;
        // Rounds outwards so that partly covered edge pixels stay visible: x 10.4 and width 20.2
        // give left 10 and right 31. The rectangle's upper edge, y plus height, becomes the top
        // once y is flipped.
        int left = static_cast<int>(std::floor(c.x)), top = static_cast<int>(std::floor(screenHeight - c.y - c.height));
        state.clip = PixelRect{left, top, static_cast<int>(std::ceil(c.x + c.width)) - left,
                               static_cast<int>(std::ceil(screenHeight - c.y)) - top};
    }
    out.AddTriangles(state, _placed, _mesh.indices);
}

}  // namespace Engine
