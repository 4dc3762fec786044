#include "engine/render/LocalMesh.h"

namespace Engine {

void LocalMesh::Clear() {
    vertices.clear();
    indices.clear();
    texture = nullptr;
}

void MapVertices(std::span<const DrawVertex> vertices, const Affine& map, std::span<DrawVertex> out) {
    for (size_t i = 0; i < out.size(); ++i) {
        DrawVertex v = vertices[i];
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
    Submit({world, mesh.indices, mesh.texture});
}

}  // namespace Engine
