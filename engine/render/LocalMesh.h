#pragma once
// A mesh that a renderer keeps from frame to frame in its own local units, with its colours already
// in bytes, so that drawing it costs one affine map per vertex. The renderer rebuilds it only when
// what it is made of changes (sprite, shape, colour, flips).
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

struct LocalMesh {
    std::vector<DrawVertex> vertices;  // x, y in the renderer's local units
    std::vector<uint16_t> indices;     // three per triangle
    const Texture* texture = nullptr;  // null: plain colour
    Vec2 low, high;                    // the vertices' box, set by FindBox

    void Clear();
    void FindBox();
};

struct LocalMeshSubmission {
    std::span<const DrawVertex> vertices;
    std::span<const uint16_t> indices;
    const Texture* texture = nullptr;  // must stay alive until the submitting Draw returns
    Affine toWorld;
};

// The first out.size() of `vertices` mapped by `map`, into `out`.
void MapVertices(std::span<const DrawVertex> vertices, const Affine& map, std::span<DrawVertex> out);

}  // namespace Engine
