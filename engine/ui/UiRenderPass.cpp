#include "engine/ui/UiRenderPass.h"

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace Engine {

void UiRenderPass::Build(DrawList& out) {
    Canvas::ForceUpdateCanvases();
    CollectUiElements(elements_);
    for (const UiElement& element : elements_) Draw(element, out);
}

void UiRenderPass::Draw(const UiElement& element, DrawList& out) {
    float alpha = element.alpha * element.graphic->Alpha();
    if (alpha <= 0 || (element.clip && (element.clip->width <= 0 || element.clip->height <= 0))) return;
    mesh_.Clear();
    element.graphic->Populate(mesh_, element.pixelsPerUnit);
    if (mesh_.indices.empty()) return;

    // Canvas space is screen pixels with y up; the draw list's y runs down.
    float screenHeight = static_cast<float>(Screen::Height());
    Affine toWorld = element.graphic->GetTransform().LocalToWorld();
    placed_.clear();
    for (const MeshVertex& v : mesh_.vertices) {
        Vec3 world = toWorld.Apply({v.position.x, v.position.y, 0});
        placed_.push_back(
            DrawVertex::From({world.x, screenHeight - world.y}, v.color.WithAlpha(v.color.a * element.alpha), v.uv));
    }
    DrawState state{mesh_.texture, MaskInteraction::None, std::nullopt};
    if (element.clip) {
        const Rect& c = *element.clip;
        int left = static_cast<int>(std::floor(c.x)), top = static_cast<int>(std::floor(screenHeight - c.y - c.height));
        state.clip = PixelRect{left, top, static_cast<int>(std::ceil(c.x + c.width)) - left,
                               static_cast<int>(std::ceil(screenHeight - c.y)) - top};
    }
    out.AddTriangles(state, placed_, mesh_.indices);
}

}  // namespace Engine
