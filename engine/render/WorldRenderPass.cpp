#include "engine/render/WorldRenderPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera2D.h"
#include "engine/render/LocalMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteMask.h"

#include <algorithm>

namespace Engine {

// Maps each submitted mesh onto the screen into the draw list.
class WorldRenderPass::ProjectingSink final : public MeshSink {
public:
    ProjectingSink(const Affine& worldToScreen, DrawList& out, std::vector<DrawVertex>& scratch)
        : worldToScreen_(worldToScreen), out_(out), scratch_(scratch) {}

    MaskInteraction mask = MaskInteraction::None;

    void Submit(const MeshSubmission& mesh) override {
        scratch_.resize(mesh.vertices.size());
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const MeshVertex& v = mesh.vertices[i];
            Vec3 screen = worldToScreen_.Apply({v.position.x, v.position.y, 0});
            scratch_[i] = DrawVertex::From(screen.XY(), v.color, v.uv);
        }
        out_.AddTriangles({mesh.texture, mask, std::nullopt}, scratch_, mesh.indices);
    }

    void SubmitLocal(const LocalMeshSubmission& mesh) override {
        MapVertices(mesh.vertices, worldToScreen_ * mesh.toWorld, scratch_);
        out_.AddTriangles({mesh.texture, mask, std::nullopt}, scratch_, mesh.indices);
    }

private:
    Affine worldToScreen_;
    DrawList& out_;
    std::vector<DrawVertex>& scratch_;
};

void WorldRenderPass::Build(World& world, DrawList& out) {
    order_.clear();
    Camera2D* camera = Camera2D::Main();
    if (!camera) return;
    out.clearColor = camera->BackgroundColor();
    Affine worldToScreen = camera->WorldToScreen();
    SortRenderers(world);
    AddMasks(world, worldToScreen, out);
    ProjectingSink sink(worldToScreen, out, projected_);
    for (Renderer* renderer : order_) {
        sink.mask = renderer->GetMaskInteraction();
        renderer->Draw(sink);
    }
}

void WorldRenderPass::SortRenderers(World& world) {
    keys_.clear();
    for (Renderer* r : world.FindAll<Renderer>())
        keys_.push_back({r->SortingLayerRank(), r->SortingOrder(), r->GetTransform().Position().z, keys_.size(), r});
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // the camera looks along +z: larger z is farther
        return a.sequence < b.sequence;
    });
    for (const SortKey& key : keys_) order_.push_back(key.renderer);
}

void WorldRenderPass::AddMasks(World& world, const Affine& worldToScreen, DrawList& out) {
    for (SpriteMask* mask : world.FindAll<SpriteMask>()) {
        const LocalMesh& coverage = mask->Coverage();
        MapVertices(coverage.vertices, worldToScreen * mask->GetTransform().LocalToWorld(), projected_);
        out.AddMask(coverage.texture, mask->AlphaCutoff(), projected_, coverage.indices);
    }
}

}  // namespace Engine
