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
    ProjectingSink(const Affine& worldToScreen, DrawList& out) : _worldToScreen(worldToScreen), _out(out) {}

    MaskInteraction mask = MaskInteraction::None;

    // Vertices are written straight into the draw list.
    void Submit(const MeshSubmission& mesh) override {
        std::span<DrawVertex> out = _out.AddTriangles({mesh.texture, mask, std::nullopt}, mesh.vertices.size(), mesh.indices);
        const Affine& m = _worldToScreen;
        for (size_t i = 0; i < out.size(); ++i) {
            const MeshVertex& v = mesh.vertices[i];
            Vec2 p = v.position;
            out[i] = DrawVertex::From({m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty}, v.color, v.uv);
        }
    }

    void SubmitLocal(const LocalMeshSubmission& mesh) override {
        MapVertices(mesh.vertices, _worldToScreen * mesh.toWorld,
                    _out.AddTriangles({mesh.texture, mask, std::nullopt}, mesh.vertices.size(), mesh.indices));
    }

private:
    Affine _worldToScreen;
    DrawList& _out;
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
    ProjectingSink sink(worldToScreen, out);
    for (Renderer* renderer : _order) {
        if (std::optional<Box2> box = renderer->CullBox(); box && OffScreen(*box, worldToScreen)) continue;
        sink.mask = renderer->GetMaskInteraction();
        renderer->Draw(sink);
    }
}

void WorldRenderPass::SortRenderers(World& world) {
    _keys.clear();
    world.FindAll(_renderers);
    for (Renderer* r : _renderers)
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
    world.FindAll(_masks);
    for (SpriteMask* mask : _masks) {
        const LocalMesh& coverage = mask->Coverage();
        MapVertices(coverage.vertices, worldToScreen * mask->GetTransform().LocalToWorld(),
                    out.AddMask(coverage.texture, mask->AlphaCutoff(), coverage.vertices.size(), coverage.indices));
    }
}

}  // namespace Engine
