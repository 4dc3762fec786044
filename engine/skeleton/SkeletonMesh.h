#pragma once
// What a skeleton hands to the renderer: triangles in world space with per-vertex colours, cut into
// batches that share one texture (or none). Plain data, so the render backend needs no skeleton
// headers beyond this one.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// The same layout as the render hook's vertex, so that a skeleton's mesh is submitted as it stands.
struct MeshVertex {
    Vec2 position;  // world units
    Vec2 uv;        // 0..1 across the texture, (0, 0) top left; (0, 0) on untextured shapes
    Color color;    // slot colour times attachment colour
};

// A run of triangles drawn with one texture. Indices are relative to firstVertex, so each batch
// stays addressable with 16-bit indices however large the whole mesh grows.
struct MeshBatch {
    std::string texture;  // the texture file; empty for untextured shapes
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct SkeletonMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<MeshBatch> batches;  // in draw order

    size_t TriangleCount() const { return indices.size() / 3; }
    // Keeps the capacity: a mesh rebuilt every frame allocates nothing once it has grown.
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{};
    Vec3 extents{};  // half the size along each axis
};

// How a renderer reacts to sprite masks.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

}  // namespace Engine
