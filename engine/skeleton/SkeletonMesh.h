#pragma once
// What a skeleton hands to the renderer: triangles in world space (the render hook's vertices, with
// slot colour times attachment colour), cut into batches that share one texture (or none).
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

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

}  // namespace Engine
