#include "engine/render/WorldRenderPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera2D.h"
#include "engine/render/LocalMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteMask.h"

#include <algorithm>

namespace Engine {

// Maps each submitted mesh onto the screen into the draw list.
class WorldRenderPass::ProjectingSink final : public MeshSink {
public:
    ProjectingSink(const Affine& worldToScreen, DrawList& out, std::vector<DrawVertex>& scratch)
        : _worldToScreen(worldToScreen), _out(out), _scratch(scratch) {}

    MaskInteraction mask = MaskInteraction::None;

    void Submit(const MeshSubmission& mesh) override {
        _scratch.resize(mesh.vertices.size());
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const MeshVertex& v = mesh.vertices[i];
            Vec3 screen = _worldToScreen.Apply({v.position.x, v.position.y, 0});
            _scratch[i] = DrawVertex::From(screen.XY(), v.color, v.uv);
        }
        _out.AddTriangles({mesh.texture, mask, std::nullopt}, _scratch, mesh.indices);
    }

    void SubmitLocal(const LocalMeshSubmission& mesh) override {
        MapVertices(mesh.vertices, _worldToScreen * mesh.toWorld, _scratch);
        _out.AddTriangles({mesh.texture, mask, std::nullopt}, _scratch, mesh.indices);
    }

private:
    Affine _worldToScreen;
    DrawList& _out;
    std::vector<DrawVertex>& _scratch;
};

namespace {

// True when a world box lies wholly off the screen: nothing it holds can cover a pixel.
bool OffScreen(const Box2& box, const Affine& worldToScreen) {
    Vec2 centre = (box.low + box.high) / 2, half = (box.high - box.low) / 2;
    Vec3 at = worldToScreen.Apply({centre.x, centre.y, 0});
    Vec2 reach = worldToScreen.ApplyExtents(half);
    return at.x + reach.x < 0 || at.y + reach.y < 0 || at.x - reach.x > static_cast<float>(Screen::Width()) ||
           at.y - reach.y > static_cast<float>(Screen::Height());
}

}  // namespace

void WorldRenderPass::Build(World& world, DrawList& out) {
    _order.clear();
    Camera2D* camera = Camera2D::Main();
    if (!camera) return;
    out.clearColor = camera->BackgroundColor();
    Affine worldToScreen = camera->WorldToScreen();
    SortRenderers(world);
    AddMasks(world, worldToScreen, out);
    ProjectingSink sink(worldToScreen, out, _projected);
    for (Renderer* renderer : _order) {
        if (std::optional<Box2> box = renderer->CullBox(); box && OffScreen(*box, worldToScreen)) continue;
        sink.mask = renderer->GetMaskInteraction();
        renderer->Draw(sink);
    }
}

void WorldRenderPass::SortRenderers(World& world) {
    _keys.clear();
    for (Renderer* r : world.FindAll<Renderer>())
        _keys.push_back({r->SortingLayerRank(), r->SortingOrder(), r->GetTransform().Position().z, _keys.size(), r});
    std::sort(_keys.begin(), _keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // the camera looks along +z: larger z is farther
        return a.sequence < b.sequence;
    });
    for (const SortKey& key : _keys) _order.push_back(key.renderer);
}

void WorldRenderPass::AddMasks(World& world, const Affine& worldToScreen, DrawList& out) {
    for (SpriteMask* mask : world.FindAll<SpriteMask>()) {
        const LocalMesh& coverage = mask->Coverage();
        MapVertices(coverage.vertices, worldToScreen * mask->GetTransform().LocalToWorld(), _projected);
        out.AddMask(coverage.texture, mask->AlphaCutoff(), _projected, coverage.indices);
    }
}

}  // namespace Engine
