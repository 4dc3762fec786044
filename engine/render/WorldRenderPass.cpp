#include "engine/render/WorldRenderPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteMask.h"

#include <algorithm>

namespace Engine {

// Projects each submitted mesh through the camera into the draw list.
class WorldRenderPass::ProjectingSink final : public MeshSink {
public:
    ProjectingSink(const Camera2D& camera, DrawList& out, std::vector<DrawVertex>& scratch)
        : camera_(camera), out_(out), scratch_(scratch) {}

    MaskInteraction mask = MaskInteraction::None;

    void Submit(const MeshSubmission& mesh) override {
        Project(camera_, mesh.vertices, scratch_);
        out_.AddTriangles({mesh.texture, mask, std::nullopt}, scratch_, mesh.indices);
    }

    static void Project(const Camera2D& camera, std::span<const MeshVertex> vertices, std::vector<DrawVertex>& out) {
        out.clear();
        for (const MeshVertex& v : vertices)
            out.push_back(DrawVertex::From(camera.WorldToScreenPoint({v.position.x, v.position.y, 0}), v.color, v.uv));
    }

private:
    const Camera2D& camera_;
    DrawList& out_;
    std::vector<DrawVertex>& scratch_;
};

void WorldRenderPass::Build(World& world, DrawList& out) {
    order_.clear();
    Camera2D* camera = Camera2D::Main();
    if (!camera) return;
    out.clearColor = camera->BackgroundColor();
    SortRenderers(world);
    AddMasks(world, *camera, out);
    ProjectingSink sink(*camera, out, projected_);
    for (Renderer* renderer : order_) {
        sink.mask = renderer->GetMaskInteraction();
        renderer->Draw(sink);
    }
}

void WorldRenderPass::SortRenderers(World& world) {
    struct Key {
        int layer;
        int order;
        float z;
        size_t sequence;
        Renderer* renderer;
    };
    std::vector<Key> keys;
    for (Renderer* r : world.FindAll<Renderer>())
        keys.push_back({SortingLayers::Rank(r->SortingLayerName()), r->SortingOrder(), r->GetTransform().Position().z,
                        keys.size(), r});
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // the camera looks along +z: larger z is farther
        return a.sequence < b.sequence;
    });
    for (const Key& key : keys) order_.push_back(key.renderer);
}

void WorldRenderPass::AddMasks(World& world, const Camera2D& camera, DrawList& out) {
    for (SpriteMask* mask : world.FindAll<SpriteMask>()) {
        meshVertices_.clear();
        meshIndices_.clear();
        const Texture* texture = mask->BuildCoverage(meshVertices_, meshIndices_);
        ProjectingSink::Project(camera, meshVertices_, projected_);
        out.AddMask(texture, mask->AlphaCutoff(), projected_, meshIndices_);
    }
}

}  // namespace Engine
