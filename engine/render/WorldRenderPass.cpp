/*
 * Turns the world into screen-space triangles in a draw list. Build sorts the renderers, adds the
 * masks and notes their pixel boxes, then lets each renderer that Hidden does not rule out draw
 * through a sink that projects its vertices. The masks have to come before the renderers, because
 * Hidden reads their boxes. The vectors are members reused from one Build to the next.
 */
#include "engine/render/WorldRenderPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera2D.h"
#include "engine/render/LocalMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteMask.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace Engine {

// Maps each submitted mesh onto the screen into the draw list.
class WorldRenderPass::ProjectingSink final : public MeshSink {
public:
    ProjectingSink(const Affine& worldToScreen, DrawList& out) : _worldToScreen(worldToScreen), _out(out) {}

    // Build sets this before each Draw; the sink stamps it on every batch, since a submission does
    // not carry it.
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

    // Joins both transforms into one first, so each local vertex is mapped once, straight to
    // pixels.
    void SubmitLocal(const LocalMeshSubmission& mesh) override {
        MapVertices(mesh.vertices, _worldToScreen * mesh.toWorld,
                    _out.AddTriangles({mesh.texture, mask, std::nullopt}, mesh.vertices.size(), mesh.indices));
    }

private:
    // The transform is a copy but the list is a reference, so the sink must not outlive the list.
    Affine _worldToScreen;
    DrawList& _out;
};

namespace {

// A world box placed on the screen, in pixels.
Box2 ScreenBox(const Box2& box, const Affine& worldToScreen) {
    Vec2 centre = (box.low + box.high) / 2, half = (box.high - box.low) / 2;
    Vec3 at = worldToScreen.Apply({centre.x, centre.y, 0});
    Vec2 reach = worldToScreen.ApplyExtents(half);
    return {{at.x - reach.x, at.y - reach.y}, {at.x + reach.x, at.y + reach.y}};
}

// True when no pixel can be inside both boxes. A pixel of room covers the rounding between a box
// and the vertices it holds.
bool Apart(const Box2& a, const Box2& b) {
    // With a.high.x at 10, a box starting at 10.5 still counts as touching, and one starting at
    // 11.5 is apart. Comparisons with NaN are false, so a broken coordinate does not by itself
    // hide anything.
    return a.high.x + 1 < b.low.x || b.high.x + 1 < a.low.x || a.high.y + 1 < b.low.y || b.high.y + 1 < a.low.y;
}

// The box of a mask's finite corners on the screen: those are all that cover pixels.
std::optional<Box2> CornerBox(std::span<const DrawVertex> corners) {
    std::optional<Box2> box;
    for (const DrawVertex& v : corners) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
        // Starts at the first finite corner; starting from a zero box would stretch the result to
        // the screen's origin. Without any finite corner the result stays empty.
        if (!box) box = Box2{{v.x, v.y}, {v.x, v.y}};
        box->low = {std::min(box->low.x, v.x), std::min(box->low.y, v.y)};
        box->high = {std::max(box->high.x, v.x), std::max(box->high.y, v.y)};
    }
    return box;
}

}  // namespace

void WorldRenderPass::Build(World& world, DrawList& out) {
    // Cleared before the camera check, so that DrawOrder is empty, not stale, when there is no
    // camera.
    _order.clear();
    Camera2D* camera = Camera2D::Main();
    if (!camera) return;
    out.clearColor = camera->BackgroundColor();
    Affine worldToScreen = camera->WorldToScreen();
    SortRenderers(world);
    AddMasks(world, worldToScreen, out);
    ProjectingSink sink(worldToScreen, out);
    for (Renderer* renderer : _order) {
        // A renderer skipped here still stays in _order.
        if (Hidden(*renderer, worldToScreen)) continue;
        sink.mask = renderer->GetMaskInteraction();
        renderer->Draw(sink);
    }
}

void WorldRenderPass::SortRenderers(World& world) {
    _keys.clear();
    world.FindAll(_renderers);
    for (Renderer* r : _renderers)
        _keys.push_back({r->SortingLayerRank(), r->SortingOrder(), r->GetTransform().Position().z, _keys.size(), r});
    // std::sort does not keep equal elements in order, so `sequence`, the position in FindAll's
    // result, settles ties and the order cannot flicker between frames. Within one layer and
    // order, z 5 is drawn before z 1.
    std::sort(_keys.begin(), _keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // the camera looks along +z: larger z is farther
        return a.sequence < b.sequence;
    });
    for (const SortKey& key : _keys) _order.push_back(key.renderer);
}

bool WorldRenderPass::Hidden(const Renderer& renderer, const Affine& worldToScreen) const {
    const bool insideMasks = renderer.GetMaskInteraction() == MaskInteraction::VisibleInsideMask;
    if (insideMasks && _maskBoxes.empty()) return true;  // shown nowhere
    std::optional<Box2> box = renderer.CullBox();
    // Without a box there is nothing to test, so the renderer is drawn.
    if (!box) return false;
    const Box2 onScreen = ScreenBox(*box, worldToScreen);
    const Box2 screen{{0, 0}, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
    if (Apart(onScreen, screen)) return true;
    // Masks can rule out only renderers shown inside them; one shown outside masks may be visible
    // anywhere on the screen. Each mask is tested by itself, so a renderer in the gap between two
    // masks is still left out.
    return insideMasks &&
           std::all_of(_maskBoxes.begin(), _maskBoxes.end(), [&](const Box2& mask) { return Apart(onScreen, mask); });
}

void WorldRenderPass::AddMasks(World& world, const Affine& worldToScreen, DrawList& out) {
    world.FindAll(_masks);
    _maskBoxes.clear();
    for (SpriteMask* mask : _masks) {
        const LocalMesh& coverage = mask->Coverage();
        std::span<DrawVertex> corners =
            out.AddMask(coverage.texture, mask->AlphaCutoff(), coverage.vertices.size(), coverage.indices);
        // Fills the list's own vertices, which CornerBox then reads, so each box is measured from
        // the very corners that go into the list.
        MapVertices(coverage.vertices, worldToScreen * mask->GetTransform().LocalToWorld(), corners);
        // A mask without a finite corner adds no box; if that holds for all of them, Hidden drops
        // every inside-only renderer.
        if (std::optional<Box2> box = CornerBox(corners)) _maskBoxes.push_back(*box);
    }
}

}  // namespace Engine
