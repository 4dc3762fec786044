/*
 * Provides the upkeep of meshes kept in local units and two ways to map them: MapVertices keeps
 * the vertex format, while SubmitLocal converts to world-space MeshVertex for Submit.
 */
#include "engine/render/LocalMesh.h"

#include <algorithm>

namespace Engine {

// The box is left as it was until FindBox runs again.
void LocalMesh::Clear() {
    vertices.clear();
    indices.clear();
    texture = nullptr;
}

void LocalMesh::FindBox() {
    if (vertices.empty()) {
        low = high = {};
        return;
    }
    // Starts at a real vertex; starting at zero would stretch the box to the origin.
    low = high = {vertices[0].x, vertices[0].y};
    for (const DrawVertex& v : vertices) {
        low = {std::min(low.x, v.x), std::min(low.y, v.y)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y)};
    }
}

void MapVertices(std::span<const DrawVertex> vertices, const Affine& map, std::span<DrawVertex> out) {
    for (size_t i = 0; i < out.size(); ++i) {
        DrawVertex v = vertices[i];
        // Both results need the unmapped x and y, so they are saved before v.x is overwritten.
        float x = v.x, y = v.y;
        v.x = map.a * x + map.c * y + map.tx;
        v.y = map.b * x + map.d * y + map.ty;
        out[i] = v;
    }
}

void MeshSink::SubmitLocal(const LocalMeshSubmission& mesh) {
    std::vector<MeshVertex> world;
    world.reserve(mesh.vertices.size());
    auto channel = [](uint8_t byte) { return byte / 255.0f; };
    for (const DrawVertex& v : mesh.vertices) {
        Vec3 p = mesh.toWorld.Apply({v.x, v.y, 0});
        world.push_back({p.XY(), {v.u, v.v}, {channel(v.r), channel(v.g), channel(v.b), channel(v.a)}});
    }
    // `world` dies on return, which is why Submit has to copy what it keeps.
    Submit({world, mesh.indices, mesh.texture});
}

}  // namespace Engine
