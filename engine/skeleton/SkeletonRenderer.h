#pragma once
// The drawing side of a skeleton: how it sorts among other renderers, how it reacts to sprite
// masks, its triangles and its bounds in world space. It draws the SkeletonAnimation on its own
// object; without one it draws nothing.
#include "engine/core/Component.h"
#include "engine/skeleton/SkeletonMesh.h"

#include <string>

namespace Engine {

struct SkeletonRendererSettings {
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;  // within the layer; higher draws later (in front)
    MaskInteraction maskInteraction = MaskInteraction::None;
};

class SkeletonRenderer : public ComponentOf<SkeletonRenderer> {
public:
    explicit SkeletonRenderer(SkeletonRendererSettings settings = {}) : settings_(std::move(settings)) {}

    const std::string& SortingLayerName() const { return settings_.sortingLayerName; }
    void SetSortingLayerName(std::string name) { settings_.sortingLayerName = std::move(name); }
    int SortingOrder() const { return settings_.sortingOrder; }
    void SetSortingOrder(int order) { settings_.sortingOrder = order; }
    MaskInteraction GetMaskInteraction() const { return settings_.maskInteraction; }
    void SetMaskInteraction(MaskInteraction interaction) { settings_.maskInteraction = interaction; }

    // The skeleton's current pose placed by the object's transform.
    void BuildMesh(SkeletonMesh& mesh) const;
    Bounds GetBounds() const;

private:
    SkeletonRendererSettings settings_;
};

}  // namespace Engine
