#pragma once
// The base of every component drawn by the world camera: sprites, shapes, particles and skeleton
// meshes. The render pass draws every active and enabled renderer once a frame, ordered by sorting
// layer (SortingLayers), then by order within the layer, then farther objects (larger world z)
// first, then in the order the objects were created.
//
// A new kind of renderer derives as `class Foo : public ComponentOf<Foo, Renderer>` and implements
// Draw by submitting world-space triangle meshes to the sink, or a mesh it keeps in its own units
// between frames (LocalMesh.h), which is cheaper to draw.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/SortingLayers.h"

#include <string>

namespace Engine {

class Renderer : public Component {
public:
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) {
        sortingLayerName_ = std::move(name);
        rankGeneration_ = 0;
    }
    // The layer's drawing rank, looked up again only after the name or the layers changed.
    int SortingLayerRank() const {
        if (rankGeneration_ != SortingLayers::Generation()) {
            rank_ = SortingLayers::Rank(sortingLayerName_);
            rankGeneration_ = SortingLayers::Generation();
        }
        return rank_;
    }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    MaskInteraction GetMaskInteraction() const { return maskInteraction_; }
    void SetMaskInteraction(MaskInteraction interaction) { maskInteraction_ = interaction; }

    // Called once a frame in the render phase, while the renderer is active and enabled.
    virtual void Draw(MeshSink& sink) = 0;

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    MaskInteraction maskInteraction_ = MaskInteraction::None;
    mutable int rank_ = 0;
    mutable uint64_t rankGeneration_ = 0;  // SortingLayers::Generation() that rank_ is from; 0: none
};

}  // namespace Engine
