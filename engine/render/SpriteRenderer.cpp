/*
 * Draw and CullBox ask the geometry for the same mesh with the same colour and flips, so the box
 * fits what is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace Engine {

void SpriteRenderer::Draw(MeshSink& sink) {
    if (_color.a <= 0) return;
    const LocalMesh& mesh = _geometry.Mesh(_color, _flipX, _flipY);
    sink.SubmitLocal({mesh.vertices, mesh.indices, mesh.texture, GetTransform().LocalToWorld()});
}

std::optional<Box2> SpriteRenderer::CullBox() const {
    const LocalMesh& mesh = _geometry.Mesh(_color, _flipX, _flipY);
    const Affine toWorld = GetTransform().LocalToWorld();
    // Corners (0, 0) and (4, 2) give centre (2, 1) and half size (2, 1).
    const Vec2 centre = (mesh.low + mesh.high) / 2;
    const Vec3 at = toWorld.Apply({centre.x, centre.y, 0});
    const Vec2 half = toWorld.ApplyExtents((mesh.high - mesh.low) / 2);
    return Box2{at.XY() - half, at.XY() + half};
}

}  // namespace Engine
