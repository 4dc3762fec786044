#pragma once
// The drawing side of a skeleton: how it sorts among other renderers, how it reacts to sprite
// masks, its triangles and its bounds in world space. It draws the SkeletonAnimation on its own
// object; without one it draws nothing.
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonMesh.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Engine {

struct SkeletonRendererSettings {
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;  // within the layer; higher draws later (in front)
    MaskInteraction maskInteraction = MaskInteraction::None;
};

class Texture;

class SkeletonRenderer : public ComponentOf<SkeletonRenderer, Renderer> {
public:
    explicit SkeletonRenderer(SkeletonRendererSettings settings = {});

    // The skeleton's current pose placed by the object's transform.
    void BuildMesh(SkeletonMesh& mesh) const;
    Bounds GetBounds() const;
    std::optional<Box2> CullBox() const override;

    // One submission per texture batch, from a mesh rebuilt into reused buffers.
    void Draw(MeshSink& sink) override;

private:
    const Texture* TextureFor(const std::string& file);

    SkeletonMesh _scratch;
    // Loaded on first use; a file that fails stays null (drawn as plain colour), logged once.
    std::unordered_map<std::string, std::shared_ptr<Texture>> _textures;
};

}  // namespace Engine
