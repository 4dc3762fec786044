#pragma once
// The hook through which anything drawn in the world hands its triangles to the renderer: a
// Renderer component (engine/render/Renderer.h) fills a MeshSink once a frame. Meshes are in world
// units, or in the renderer's own units with the map to the world (LocalMesh.h); the render pass
// projects them through the camera.
#include "engine/core/Math.h"

#include <cstdint>
#include <span>

namespace Engine {

class Texture;
struct LocalMeshSubmission;

struct MeshVertex {
    Vec2 position;  // world units
    Vec2 uv;        // 0..1 across the texture, (0, 0) top left; ignored without a texture
    Color color;    // straight alpha; multiplies the texture, or is the fill without one
};

// How a renderer reacts to the sprite masks of the scene (stencil-like, per pixel).
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

struct MeshSubmission {
    std::span<const MeshVertex> vertices;
    std::span<const uint16_t> indices;  // three per triangle, into `vertices`
    const Texture* texture = nullptr;   // must stay alive until the submitting Draw returns; null: plain colour
};

// Receives the meshes of one renderer; they are drawn in the order submitted, at the renderer's
// place in the sorting order and with its mask interaction. Submit copies what it needs, so the
// spans may point at a renderer's reusable scratch buffers.
class MeshSink {
public:
    virtual ~MeshSink() = default;
    virtual void Submit(const MeshSubmission& mesh) = 0;
    // A mesh that its renderer keeps between frames. By default it is mapped to world units and
    // handed to Submit; the render pass maps it straight to the screen instead.
    virtual void SubmitLocal(const LocalMeshSubmission& mesh);
};

}  // namespace Engine
