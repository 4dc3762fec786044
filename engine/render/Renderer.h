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

#include <optional>
#include <string>

namespace Engine {

// An axis-aligned box: world units for a renderer's extent, pixels once projected.
struct Box2 {
    Vec2 low, high;
};

class Renderer : public Component {
public:
    const std::string& SortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name) {
        _sortingLayerName = std::move(name);
        _rankGeneration = 0;
    }
    // The layer's drawing rank, looked up again only after the name or the layers changed.
    int SortingLayerRank() const {
        if (_rankGeneration != SortingLayers::Generation()) {
            _rank = SortingLayers::Rank(_sortingLayerName);
            _rankGeneration = SortingLayers::Generation();
        }
        return _rank;
    }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    MaskInteraction GetMaskInteraction() const { return _maskInteraction; }
    void SetMaskInteraction(MaskInteraction interaction) { _maskInteraction = interaction; }

    // Called once a frame in the render phase, while the renderer is active and enabled.
    virtual void Draw(MeshSink& sink) = 0;
    // A world box that holds everything Draw would submit now, found without building the meshes;
    // the render pass does not draw a renderer whose box is off the screen. Nothing: always drawn.
    virtual std::optional<Box2> CullBox() const { return std::nullopt; }

private:
    std::string _sortingLayerName = "Default";
    int _sortingOrder = 0;
    MaskInteraction _maskInteraction = MaskInteraction::None;
    mutable int _rank = 0;
    mutable uint64_t _rankGeneration = 0;  // SortingLayers::Generation() that _rank is from; 0: none
};

}  // namespace Engine
